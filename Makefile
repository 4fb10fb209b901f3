# Entry points: run, test, lint, app (deployment build), e2e-app (test-profile build), bench,
# fuzz (FUZZ_SECONDS per target, default 60; FUZZ_TARGETS to pick some).
SHELL := /bin/bash
ROOT := $(abspath .)
BUILD := $(ROOT)/build
TEST_BUILD := $(BUILD)/test
ASAN_BUILD := $(BUILD)/asan
APP_BUILD := $(BUILD)/app
TEST_DIST := $(TEST_BUILD)/dist
APP_DIST := $(ROOT)/dist
E2E_APP := $(TEST_BUILD)/src/calvorin-terrix
JOBS ?= $(shell nproc)
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
# Sanitizer build: line tables only, light optimisation (fast to compile, usable reports).
ASAN_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
# Fuzz build: clang with libFuzzer, ASan and UBSan; only the fuzz targets are built.
FUZZ_BUILD := $(BUILD)/fuzz
FUZZ_FLAGS := $(ASAN_FLAGS) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTERRIX_FUZZ=ON
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: setup run test lint app e2e-app bench fuzz test-native test-ui test-window-e2e ui-test ui-app asan

setup:
	@scripts/setup

ui-test: setup
	TERRIX_PROFILE=test TERRIX_DIST=$(TEST_DIST) node_modules/.bin/vite build --logLevel warn

ui-app: setup
	TERRIX_PROFILE=deployment TERRIX_DIST=$(APP_DIST) node_modules/.bin/vite build --logLevel warn

e2e-app: ui-test
	cmake -S . -B $(TEST_BUILD) $(CMAKE_FLAGS) -DTERRIX_PROFILE=test -DTERRIX_DIST_DIR=$(TEST_DIST) >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	@echo "e2e app: $(E2E_APP)"

app: ui-app
	cmake -S . -B $(APP_BUILD) $(CMAKE_FLAGS) -DTERRIX_PROFILE=deployment -DTERRIX_DIST_DIR=$(APP_DIST) >/dev/null
	cmake --build $(APP_BUILD) -j $(JOBS)
	@echo "app: $(APP_BUILD)/src/calvorin-terrix"

asan: ui-test
	cmake -S . -B $(ASAN_BUILD) $(ASAN_FLAGS) -DTERRIX_PROFILE=test -DTERRIX_SANITIZE=ON -DTERRIX_DIST_DIR=$(TEST_DIST) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-native: e2e-app asan
	ctest --test-dir $(ASAN_BUILD) -L unit --output-on-failure -j $(JOBS)
	ctest --test-dir $(TEST_BUILD) -L unit --output-on-failure -j $(JOBS)

test-ui: setup
	node_modules/.bin/vitest run

test-window-e2e: e2e-app
	scripts/with-standins ctest --test-dir $(TEST_BUILD) -L 'window|e2e|standin' --output-on-failure

# Style first: a finding fails the run before anything is built.
lint: setup
	node_modules/.bin/eslint ui tests scripts
	node_modules/.bin/tsc --noEmit
	node_modules/.bin/prettier --check --log-level warn ui tests scripts
	scripts/check-format

test: lint
	$(MAKE) test-native test-ui test-window-e2e

run: e2e-app
	scripts/with-standins --seed $(E2E_APP)

bench: e2e-app
	@scripts/setup --bench
	scripts/bench

fuzz:
	@scripts/setup --fuzz
	cmake -S . -B $(FUZZ_BUILD) $(FUZZ_FLAGS) -DTERRIX_PROFILE=test >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target terrix_fuzzers
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)
