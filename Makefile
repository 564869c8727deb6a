# make play   builds the game and its data set and starts it
# make test   builds with the sanitizers and runs every test
# make bench  builds the benchmarks (run build/bench/bench/vantrel_bench)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps play test bench clean

deps:
	@scripts/deps.sh

play: deps
	cmake -S . -B $(BUILD)/play -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/play -j $(JOBS)
	cd $(BUILD)/play/data && ../vantrel

test: deps
	cmake -S . -B $(BUILD)/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON
	cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && VANTREL_REQUIRE_DISPLAY=1 \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B $(BUILD)/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BENCH=ON
	cmake --build $(BUILD)/bench -j $(JOBS) --target bench

clean:
	rm -rf $(BUILD)
