# Entry points for people and CI. `make install` and `make test` do all the set-up they need.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build install test bench clean

deps:
	./scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

install: build
	./scripts/install.sh $(BUILD)

test: build
	./scripts/test.sh $(BUILD)

bench: build
	./scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz out
