# Entry points. Each installs what is missing (Debian packages, through apt-get) and builds.
#   make run    play the game
#   make test   build and run every test, then the whole suite again under ASan + UBSan
#   make bench  build and run the benchmarks
#   make screenshots  the README's screenshots, played under Xvfb
#   make fuzz   every fuzz target for FUZZ_SECONDS (default 60) each, with clang and libFuzzer;
#               FUZZ_CPU_SECONDS=1800 stops each at 30 CPU-minutes instead
#   make kill-test       10,000 kills of a process saving the record (ASan build)
#   make roadgraph-ops   10^6 random road-graph operations under ASan + UBSan
#   make designer-ops    10^6 random designer operations (clicks, drags, GUI, undo) under ASan + UBSan,
#                        split over the cores (DESIGNER_OPS, DESIGNER_PROCESSES to change)
#   make soak   each driving scene headless for one hour of game time, figures printed
#   make lint   check that every tracked C++ file is formatted as .clang-format says

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CPU_SECONDS ?= 0
DESIGNER_OPS ?= 1000000
DESIGNER_PROCESSES ?=
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
JOBS       ?= $(shell nproc)
# The plain build is a Release build (-O3, links fast) of everything, benchmarks and tools
# included; the sanitizer build is RelWithDebInfo, which CMakeLists.txt compiles at -Og with
# line tables (-g1) for its reports, and with precompiled headers.
CMAKE_FLAGS = -G Ninja
PLAIN_TYPE ?= Release
ASAN_TYPE  ?= RelWithDebInfo

.PHONY: setup build run test test-plain test-asan asan-build bench screenshots lint clean fuzz kill-test roadgraph-ops designer-ops soak

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=$(PLAIN_TYPE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run.sh $(BUILD)

test: test-plain test-asan

test-plain: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: asan-build
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

asan-build: setup
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=$(ASAN_TYPE) -DKORVEL_SANITIZE=ON -DKORVEL_TESTS_ONLY=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

fuzz:
	@bash tools/setup.sh fuzz
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DKORVEL_FUZZ=ON -DKORVEL_TESTS_ONLY=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_CPU_SECONDS=$(FUZZ_CPU_SECONDS) bash tools/fuzz.sh $(FUZZ_BUILD)

kill-test: asan-build
	@cd $(ASAN_BUILD) && KORVEL_KILLS=10000 $(SANITIZER_ENV) ./tests/korvel_tests_settings --gtest_filter='SettingsCrash.*'

roadgraph-ops: asan-build
	@cd $(ASAN_BUILD) && KORVEL_ROAD_OPS=1000000 $(SANITIZER_ENV) ./tests/korvel_tests_roadgraph --gtest_filter='EditSequences.*'

designer-ops: asan-build
	@bash tools/designer_ops.sh $(ASAN_BUILD) $(DESIGNER_OPS) $(DESIGNER_PROCESSES)

soak: build
	@$(BUILD)/tests/korvel_soak 3600

bench: build
	@bash tools/bench.sh $(BUILD)

screenshots: build
	@bash tools/screenshots.sh $(BUILD)

lint: setup
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
