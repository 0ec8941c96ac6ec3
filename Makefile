# The two commands of the README: `make run` and `make test`. Both set up the machine first.
BUILD ?= build
JOBS ?= $(shell nproc)
export NEXT_TELEMETRY_DISABLED = 1
# Each phase's time goes to this list; `make test` prints it at the end.
PHASES := $(abspath $(BUILD))/phases.txt
TIMED = tools/timed.sh $(PHASES)

.PHONY: setup build run test test-tsan bench format fuzz package phases-reset

setup:
	@mkdir -p $(BUILD)
	$(TIMED) setup tools/setup.sh

build: setup
	$(TIMED) configure cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(TIMED) build cmake --build $(BUILD) -j $(JOBS)

# The Debian packages build/tavrel_VERSION_amd64.deb and build/tavrel-service_VERSION_amd64.deb.
package: build
	cmake --build $(BUILD) --target package

run: build
	tools/run.sh $(BUILD) $(ARGS)

test: phases-reset build
	$(TIMED) tests ctest --test-dir $(BUILD) --output-on-failure --timeout 900 -j 2
	$(MAKE) test-tsan
	@echo "phases:" && cat $(PHASES)

phases-reset:
	@mkdir -p $(BUILD) && rm -f $(PHASES)

# The concurrency tests again, under ThreadSanitizer, in a build of their own.
test-tsan: setup
	$(TIMED) tsan-build cmake -S . -B $(BUILD)-tsan -DTAVREL_TSAN=ON -DCMAKE_BUILD_TYPE=Debug \
		-DTAVREL_WEB_BUILD=OFF
	$(TIMED) tsan-build cmake --build $(BUILD)-tsan -j $(JOBS) --target host_tests
	$(TIMED) tsan-tests ctest --test-dir $(BUILD)-tsan --output-on-failure \
		-R 'AnnotationConcurrency|ShellHost|AnnotationClose'

# The fuzz targets, built with clang, libFuzzer and the address and undefined-behaviour
# sanitizers, each fuzzed for FUZZ_SECONDS (FUZZ_TARGETS="site keys" picks some).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
	-fno-omit-frame-pointer -g
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTAVREL_WEB_BUILD=OFF -DTAVREL_FUZZ=ON "-DCMAKE_C_FLAGS=$(FUZZ_FLAGS)" \
		"-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build
	cmake --build $(BUILD) --target bench

format:
	git ls-files '*.cpp' '*.h' '*.mm' | xargs clang-format -i
	cd web && npx prettier --write .
