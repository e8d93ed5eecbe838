# Set-up, build, run and test on Debian 12. Every target installs the Debian
# packages it needs first (skipping those already installed).
BUILD ?= build
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
APT_PACKAGES := cmake ninja-build g++ make libgtest-dev libgmock-dev \
	qt6-base-dev libgl-dev fonts-dejavu-core libbenchmark-dev libmuparser-dev pkg-config

.PHONY: deps build run test bench clean

deps:
	@missing=$$(for p in $(APT_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing </dev/null; \
	fi

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/app/tessaly

test: build
	ctest --test-dir $(BUILD) --output-on-failure

# Benchmarks against muparser and native long double code, in a release build.
bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release --target tessaly_bench
	build-release/bench/tessaly_bench

clean:
	rm -rf $(BUILD)
