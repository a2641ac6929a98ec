# Entry points for newcomers and CI. Everything else goes through CMake presets.
JOBS ?= $(shell nproc)
RUN_DIR := build/run

.PHONY: run test test-asan deps configure build build-asan build-fuzz fuzz-short dist deb clean format format-check

deps:
	@tools/install-deps

# A build folder copied along with the tree belongs to the other tree: it is made afresh.
configure: deps
	@tools/fresh-build-dir build
	@[ -f build/build.ninja ] || cmake --preset dev

build: configure
	@cmake --build --preset dev -j $(JOBS)

# Starts Taviq in a working folder that holds the shipped sample files, so that the
# relative names of the default settings (TAVIQ.PHR, TAVIQ.TOP, template.tpl) resolve there.
run: build
	@mkdir -p $(RUN_DIR)
	@cp -n dist/* $(RUN_DIR)/ 2>/dev/null || true
	@cd $(RUN_DIR) && ../bin/taviq

# A source that clang-format would lay out differently fails the tests before they run.
test: build
	@cmake --build build --target format-check
	@cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE fuzz-long
	@$(MAKE) --no-print-directory fuzz-short

build-fuzz: deps
	@tools/fresh-build-dir build-fuzz
	@[ -f build-fuzz/build.ninja ] || cmake --preset fuzz
	@cmake --build --preset fuzz --target fuzz_targets -j $(JOBS)

# Each fuzz target replays its corpus, then fuzzes for TAVIQ_FUZZ_SECONDS (30 s); a crash,
# a sanitizer report or a hang fails the run, with the input saved in build-fuzz/fuzz/artifacts.
fuzz-short: build-fuzz
	@cd build-fuzz && ctest --output-on-failure -j $(JOBS) -L fuzz-short

# build/dist/taviq-0.00 (and .tar.gz): the folder to unpack anywhere and run tinstall in.
dist: build
	@cmake --build build --target dist

# build/taviq_0.00_<arch>.deb, built the way a distribution builds it: in build-deb/, without
# tests, with the compiler and linker flags of dpkg-buildflags (all hardening), and with file
# dates from the changelog; lintian and appstreamcli must then find nothing to report.
DEB_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: deps
	@tools/fresh-build-dir build-deb
	@[ -f build-deb/build.ninja ] || \
	    CXXFLAGS="$$($(DEB_BUILDFLAGS) CPPFLAGS) $$($(DEB_BUILDFLAGS) CXXFLAGS)" \
	    LDFLAGS="$$($(DEB_BUILDFLAGS) LDFLAGS)" cmake --preset deb
	@cmake --build --preset deb -j $(JOBS)
	@cd build-deb && rm -f taviq_*.deb && \
	    SOURCE_DATE_EPOCH=$$(dpkg-parsechangelog -l ../packaging/changelog -STimestamp) cpack -G DEB
	@mkdir -p build && rm -f build/taviq_*.deb && cp build-deb/taviq_*.deb build/
	@lintian --fail-on error,warning --info build/taviq_*.deb
	@appstreamcli validate --no-net --pedantic packaging/*.metainfo.xml

build-asan: deps
	@tools/fresh-build-dir build-asan
	@[ -f build-asan/build.ninja ] || cmake --preset asan
	@cmake --build --preset asan -j $(JOBS)

test-asan: build-asan
	@cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE fuzz

# Formats every source with clang-format 16; format-check only reports where one differs.
format: configure
	@cmake --build build --target format

format-check: configure
	@cmake --build build --target format-check

clean:
	rm -rf build build-asan build-fuzz build-deb
