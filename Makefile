# The two commands of README.md. Each installs what is missing first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run build test bench format clean

build:
	scripts/install-deps.sh run
	cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j$(JOBS) --target ranuvelo

run: build
	./build/ranuvelo

test:
	scripts/install-deps.sh test
	scripts/check-format.sh
	cmake -S . -B build $(CMAKE_FLAGS) -DRANUVELO_TESTS=ON >/dev/null
	cmake --build build -j$(JOBS)
	ctest --test-dir build --output-on-failure -j$(JOBS)
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DRANUVELO_TESTS=ON -DRANUVELO_SANITIZE=ON >/dev/null
	cmake --build build-asan -j$(JOBS)
	ctest --test-dir build-asan --output-on-failure -j$(JOBS)

bench:
	scripts/install-deps.sh test
	cmake -S . -B build $(CMAKE_FLAGS) -DRANUVELO_TESTS=ON >/dev/null
	cmake --build build -j$(JOBS) --target ranuvelo_bench
	./build/bench/ranuvelo_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan
