# Front door: every target installs what is missing, configures and builds.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean

deps:
	@sh tools/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/ui/vaskerel

test: build
	sh tools/with-xvfb.sh ctest --preset default -j $(JOBS)

bench: build
	./build/bench/vaskerel_bench

# The Debian package and the Windows zip, made in build/ by cpack.
.PHONY: package
package: build
	cd build && cpack

clean:
	rm -rf build
