# The two commands of the README: `make run` and `make test`. Both set up the machine first.
BUILD ?= build
JOBS ?= $(shell nproc)
export NEXT_TELEMETRY_DISABLED = 1

.PHONY: setup build run test bench format

setup:
	tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/tavrel $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 900 -j 2

bench: build
	bench/run.sh $(BUILD)

format:
	git ls-files '*.cpp' '*.h' '*.mm' | xargs clang-format -i
	cd web && npx prettier --write .
