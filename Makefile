# Thin wrapper over scripts/ and CMake. `make run` and `make test` work on a fresh Debian 12 machine.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
SANITIZE_DIR ?= build-sanitize
# Any sanitizer report fails the test that caused it; reports from system headers and Qt's own libraries
# are listed in the files.
SANITIZE_ENV = UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(CURDIR)/scripts/sanitize/ubsan.supp \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize/lsan.supp

.PHONY: deps configure build run test bench bench-all sanitize check-headers clean

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The whole product on this machine: the local API server and the application against it (scripts/run-local.sh).
run: build
	bash scripts/run-local.sh $(BUILD_DIR)

# CI's build (.ci/run): the same build folder, where a warning fails the build.
test: configure
	cmake -S . -B $(BUILD_DIR) -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The speed goals' figures, each beside its goal.
bench: build
	python3 scripts/bench_figures.py $(BUILD_DIR)/bin

# Every benchmark program, with Google Benchmark's own tables.
bench-all: build
	cmake --build $(BUILD_DIR) --target run-benchmarks

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in its own folder.
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTAGWELL_SANITIZE=ON -DTAGWELL_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Each header and source compiled alone (no precompiled header); not part of .ci/run.
check-headers: $(BUILD_DIR)/build.ninja
	bash scripts/check-headers.sh $(BUILD_DIR) $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
