# make play   builds the game and its data set and starts it
# make test   builds with the sanitizers and runs every test
# make bench  builds the benchmarks and runs them all briefly, once in
#             their order and once shuffled (build/bench/bench/vantrel_bench
#             runs them at full length)
# make fuzz   builds the fuzz targets with clang and runs each FUZZ_SECONDS
BUILD ?= build
JOBS ?= $(shell nproc)
# Fuzz targets run side by side, FUZZ_JOBS at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
FUZZ_SEED ?= 0
FUZZ_FRESH ?= 0
# Names of the targets to run (all when empty), e.g. FUZZ_TARGETS="ini mix".
FUZZ_TARGETS ?=
# Seconds each benchmark runs at least under make bench.
BENCH_MIN_TIME ?= 0.01
# After one test a process, each test program runs whole and shuffled once,
# in the order of this seed (0: one from the clock, printed). Other orders
# still find tests that lean on what others leave: WHOLE_SEED=0 looks.
WHOLE_SEED ?= 4242
# A test program that fails run whole ends the run; WHOLE_STRICT=0 only
# reports it (while looking at a new order fault).
WHOLE_STRICT ?= 1
# The tests end with a short fuzz run from the seeds alone, with a fixed seed.
FUZZ_SMOKE_SECONDS ?= 5

.PHONY: deps play test bench fuzz clean

deps:
	@scripts/deps.sh

play: deps
	cmake -S . -B $(BUILD)/play -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/play -j $(JOBS)
	$(BUILD)/play/vantrel

test: deps
	scripts/check-floors.sh
	cmake -S . -B $(BUILD)/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON
	cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && VANTREL_REQUIRE_DISPLAY=1 \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS) --timeout 600
	VANTREL_REQUIRE_DISPLAY=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/whole-tests.sh $(BUILD)/test $(WHOLE_SEED) || [ "$(WHOLE_STRICT)" = 0 ]
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS) FUZZ_SEED=1 FUZZ_FRESH=1

bench: deps
	cmake -S . -B $(BUILD)/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BENCH=ON
	cmake --build $(BUILD)/bench -j $(JOBS) --target bench
	cd $(BUILD)/bench && ./bench/vantrel_bench --benchmark_min_time=$(BENCH_MIN_TIME)
	@# Once more in a shuffled order, where a benchmark that leans on what
	@# another left crashes or reports an error.
	cd $(BUILD)/bench && ./bench/vantrel_bench --benchmark_min_time=$(BENCH_MIN_TIME) \
	  --benchmark_enable_random_interleaving --benchmark_out=shuffled.txt --benchmark_out_format=console
	@! grep "ERROR OCCURRED" $(BUILD)/bench/shuffled.txt

fuzz: deps
	cmake -S . -B $(BUILD)/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzzers
	FUZZ_SEED=$(FUZZ_SEED) FUZZ_FRESH=$(FUZZ_FRESH) FUZZ_TARGETS="$(FUZZ_TARGETS)" scripts/fuzz.sh $(BUILD)/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD)
