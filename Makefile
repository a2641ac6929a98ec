# SPDX-License-Identifier: GPL-3.0-or-later
# Entry points for newcomers and CI. Everything else goes through CMake presets.
JOBS ?= $(shell nproc)
RUN_DIR := build/run

.PHONY: run test tidy test-asan deps configure build build-asan build-deb build-fuzz fuzz-short dist deb clean format format-check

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
# clang-tidy runs beside the tests, at a lower priority, on the processors that the tests
# (most of them waiting on windows, timers and child programs) and the fuzz run leave idle,
# instead of adding a cold run's time (longer than the tests') to theirs. Its findings are
# shown at the end; a file found clean is checked again only once it changes.
test: build
	@cmake --build build --target format-check
	@nice -n 10 tools/run-clang-tidy build $(JOBS) >build/clang-tidy.log 2>&1 & tidy=$$!; rc=0; \
	(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE fuzz-long) || rc=1; \
	$(MAKE) --no-print-directory fuzz-short || rc=1; \
	wait $$tidy || rc=1; cat build/clang-tidy.log; exit $$rc

# clang-tidy (.clang-tidy) over src/ alone; a file found clean is checked again only once it
# changes.
tidy: build
	@tools/run-clang-tidy build $(JOBS)

build-fuzz: deps
	@tools/fresh-build-dir build-fuzz
	@[ -f build-fuzz/build.ninja ] || cmake --preset fuzz
	@cmake --build --preset fuzz --target fuzz_targets -j $(JOBS)

# Each fuzz target replays its corpus, then fuzzes for TAVIQ_FUZZ_SECONDS (30 s); a crash,
# a sanitizer report or a hang fails the run, with the input saved in build-fuzz/fuzz/artifacts.
fuzz-short: build-fuzz
	@cd build-fuzz && ctest --output-on-failure -j $(JOBS) -L fuzz-short

# The package and the distributed folder are built the way a distribution builds: with the
# compiler and linker flags of dpkg-buildflags (all hardening), without tests, with every date
# from the changelog (SOURCE_DATE_EPOCH, unless the caller set one) and with the modes of
# dpkg-buildpackage's umask, so that two builds anywhere give the same bytes.
DEB_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
SOURCE_DATE_EPOCH ?= $(shell dpkg-parsechangelog -l packaging/changelog -STimestamp 2>/dev/null)
export SOURCE_DATE_EPOCH

build-deb: deps
	@umask 022 && tools/fresh-build-dir build-deb && \
	{ [ -f build-deb/build.ninja ] || \
	  CXXFLAGS="$$($(DEB_BUILDFLAGS) CPPFLAGS) $$($(DEB_BUILDFLAGS) CXXFLAGS)" \
	  LDFLAGS="$$($(DEB_BUILDFLAGS) LDFLAGS)" cmake --preset deb; } && \
	cmake --build --preset deb -j $(JOBS)

# build/dist/taviq-0.00 (and .tar.gz): the folder to unpack anywhere and run tinstall in,
# built as the package is.
dist: build-deb
	@umask 022 && cmake --build build-deb --target dist
	@mkdir -p build && rm -rf build/dist && cp -a build-deb/dist build/

# build/taviq_0.00_<arch>.deb, installed under /usr. lintian and appstreamcli must find nothing
# to report; the package is copied to build/ only when they pass, so that a package that failed
# its checks never stands where a finished one does.
deb: build-deb
	@rm -f build/taviq_*.deb
	@cd build-deb && rm -rf taviq_*.deb _CPack_Packages && umask 022 && cpack -G DEB
	@lintian --fail-on error,warning,info,pedantic,experimental -I -E --pedantic build-deb/taviq_*.deb && \
	    appstreamcli validate --no-net --pedantic packaging/*.metainfo.xml || \
	    { rm -rf build-deb/taviq_*.deb build-deb/_CPack_Packages; echo "make deb: the package failed its checks" >&2; exit 1; }
	@mkdir -p build && cp build-deb/taviq_*.deb build/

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
