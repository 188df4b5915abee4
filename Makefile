# The two commands of README.md. Each installs what is missing first.
JOBS ?= $(shell nproc)
SHELL := /bin/bash
# The build's own progress, not make's directory chatter (passed on to CMake's makes too).
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run build test fuzz bench mutants format clean install uninstall deb

build:
	@scripts/install-deps.sh run
	@cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j$(JOBS) --target ranuvelo

run: build
	@./build/ranuvelo

# Installs under PREFIX (inside DESTDIR when given); uninstall removes what it put there.
PREFIX ?= /usr/local
install:
	@scripts/install-deps.sh run
	@cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build build -j$(JOBS) --target ranuvelo icons manpage
	@DESTDIR="$(DESTDIR)" cmake --install build

uninstall:
	@if [ -f build/install_manifest.txt ]; then \
	  scripts/uninstall.sh build/install_manifest.txt "$(PREFIX)" "$(DESTDIR)"; \
	else echo "nothing installed from this build"; fi

# build/ranuvelo_VERSION_ARCH.deb
deb:
	@scripts/install-deps.sh run
	@cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j$(JOBS) --target ranuvelo icons manpage
	@cd build && cpack -G DEB

test:
	scripts/install-deps.sh test
	scripts/check-format.sh
	cmake -S . -B build $(CMAKE_FLAGS) -DRANUVELO_TESTS=ON >/dev/null
	cmake --build build -j$(JOBS)
	ctest --test-dir build --output-on-failure -j$(JOBS)
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DRANUVELO_TESTS=ON -DRANUVELO_SANITIZE=ON >/dev/null
	cmake --build build-asan -j$(JOBS)
	ctest --test-dir build-asan --output-on-failure -j$(JOBS)
	$(MAKE) fuzz

# The libFuzzer targets, built with clang, each run for a bounded time from its seeds.
FUZZ_SECONDS ?= 30
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRANUVELO_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j$(JOBS) --target record_reader_fuzz key_stream_fuzz key_file_fuzz history_fuzz \
	  font_cache_fuzz
	for t in record_reader key_stream key_file history font_cache; do \
	  work=$$(mktemp -d) && \
	  build-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(CURDIR)/build-fuzz/$${t}- \
	    $$work $(CURDIR)/fuzz/corpus/$$t 2>&1 | grep -E 'stat::number_of_executed_units|invariant|ERROR|SUMMARY'; \
	  status=$${PIPESTATUS[0]}; rm -rf $$work; \
	  [ $$status -eq 0 ] || exit $$status; \
	done

# Mutation testing of src/ (slow: not part of test). PATHS narrows it to files or folders.
MUTANT_JOBS ?= $(shell echo $$(( $(JOBS) > 1 ? $(JOBS) - 1 : 1 )))
mutants:
	scripts/install-deps.sh test
	python3 scripts/mutants.py --jobs $(MUTANT_JOBS) $(PATHS)

bench:
	scripts/install-deps.sh test
	cmake -S . -B build $(CMAKE_FLAGS) -DRANUVELO_TESTS=ON >/dev/null
	cmake --build build -j$(JOBS) --target ranuvelo_bench
	./build/bench/ranuvelo_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-fuzz build-mutants
