# Front door: every target installs what is missing, configures and builds.
JOBS ?= $(shell nproc)

.PHONY: deps build-deps test-deps build run web serve test test-asan test-fuzz fuzz bench dist clean

# What the Linux program needs: a compiler, CMake, FLTK, the font.
deps:
	@sh tools/install-deps.sh

# What the rest of the build needs besides: mingw-w64, GoogleTest, Google
# Benchmark, ImageMagick for the icons, dpkg-dev for the package, Python
# for the zips, Emscripten and terser for the page.
build-deps:
	@sh tools/install-deps.sh build

# What the tests need besides: Xvfb and X tools, Wine, validators, clang,
# Chromium.
test-deps:
	@sh tools/install-deps.sh test

build: build-deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# The Linux program alone, built and started; it needs an X display.
run: deps
	cmake --preset program
	cmake --build --preset program -j $(JOBS)
	./build/ui/vaskerel

# The page alone (platform/web): build/web/ holds index.html, vaskerel.js,
# vaskerel.wasm and the icon. Emscripten's optimiser and terser find their
# modules through NODE_PATH.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@sh tools/install-deps.sh web
	$(WEB_ENV) emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=MinSizeRel -DVASKEREL_WEB_OUT=$(CURDIR)/build/web
	$(WEB_ENV) cmake --build build/web-cmake -j $(JOBS)

# The page served on this machine only, until Ctrl+C.
PORT ?= 8000
serve: web
	@echo "Vaskerel: http://127.0.0.1:$(PORT)/"
	python3 -m http.server $(PORT) --bind 127.0.0.1 --directory build/web

test: test-deps build
	sh tools/with-xvfb.sh ctest --preset default -j $(JOBS)
	$(MAKE) --no-print-directory test-asan test-fuzz

# The Linux program and its tests again, with AddressSanitizer and
# UndefinedBehaviorSanitizer (tests/reliability/README.md). The end-to-end
# scenarios, driven through X with their own timing, run in the main build
# only; the soak and the hostile scenarios run the program under the
# sanitizers here.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/reliability/lsan.supp:print_suppressions=0
test-asan: test-deps
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVASKEREL_SANITIZE=ON -DVASKEREL_CROSS=OFF -DVASKEREL_WEB=OFF
	cmake --build build/asan -j $(JOBS)
	$(SANITIZER_ENV) sh tools/with-xvfb.sh ctest --test-dir build/asan --output-on-failure -j $(JOBS) -E '^e2e'

# Short runs of the fuzz targets; make fuzz runs them long (fuzz/README.md).
test-fuzz: test-deps
	cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz -j $(JOBS)
	ctest --test-dir build/fuzz --output-on-failure -j $(JOBS)

FUZZ_SECONDS ?= 600
fuzz: test-deps
	sh fuzz/run.sh $(FUZZ_SECONDS)

# Every benchmark, printed as tables (bench/run.sh, and bench/web.py for the page).
bench: test-deps build
	cmake --build --preset default -j $(JOBS) --target vaskerel_benchbuild vaskerel_benchbuild_plain bare_window startup_bench
	sh bench/run.sh build
	python3 bench/web.py build/web

# The Debian package, the Windows zip and the page's zip in build/, with
# their hashes in build/SHA256SUMS; the same bytes from any clone of the same
# commit (packaging/package.cmake.in).
.PHONY: package
package: build
	cmake -P build/packaging/package.cmake

# The source tarball of the last commit, build/vaskerel-<version>.tar.gz.
# git archive writes the commit's time into its packaging/source-date-epoch,
# so that the packages built from it are those built from a clone.
VERSION = $(shell sed -n 's/^project.Vaskerel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist:
	mkdir -p build
	git archive --prefix=vaskerel-$(VERSION)/ -o build/vaskerel-$(VERSION).tar.gz HEAD

clean:
	rm -rf build
