# Entry points for newcomers and CI. Everything else goes through CMake presets.
JOBS ?= $(shell nproc)
RUN_DIR := build/run

.PHONY: run test test-asan deps configure build build-asan build-fuzz fuzz-short dist deb clean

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

test: build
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

# build/taviq_0.00_<arch>.deb: the same files in /usr/lib/taviq, with /usr/bin/taviq and menu entries.
deb: build
	@cd build && cpack -G DEB

build-asan: deps
	@tools/fresh-build-dir build-asan
	@[ -f build-asan/build.ninja ] || cmake --preset asan
	@cmake --build --preset asan -j $(JOBS)

test-asan: build-asan
	@cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE fuzz

clean:
	rm -rf build build-asan build-fuzz
