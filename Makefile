# Entry points for people and CI. `make install` and `make test` do all the set-up they need.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build windows install test bench clean

deps:
	./scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Both Windows kinds, cross-built with mingw-w64: build-win32/ and build-win64/. The Linux
# build's artdump draws the editor's bitmaps for their resources; their tests compare the demo
# render and the editor with the Linux build's.
windows: build
	cmake -S . -B build-win32 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DZEL88_LINUX_BUILD=$(abspath $(BUILD)) \
	  -DZEL88_ARTDUMP=$(abspath $(BUILD))/artdump
	cmake --build build-win32 -j $(JOBS)
	cmake -S . -B build-win64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DZEL88_LINUX_BUILD=$(abspath $(BUILD)) \
	  -DZEL88_ARTDUMP=$(abspath $(BUILD))/artdump
	cmake --build build-win64 -j $(JOBS)

install: build
	./scripts/install.sh $(BUILD)

test: build windows
	./scripts/test.sh $(BUILD)

bench: build
	./scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-win32 build-win64 out
