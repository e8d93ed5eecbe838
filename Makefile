# Set-up, build, run and test on Debian 12. Every target installs the Debian
# packages it needs first (skipping those already installed).
BUILD ?= build
FUZZ_SECONDS ?= 270
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
APT_PACKAGES := cmake ninja-build g++ make libgtest-dev libgmock-dev \
	qt6-base-dev qt6-qpa-plugins libqt6svg6 qt6-svg-dev libgl-dev fonts-dejavu-core pkg-config \
	clang libclang-rt-14-dev desktop-file-utils appstream libxbyak-dev \
	qt6-tools-dev qt6-l10n-tools qt6-translations-l10n clang-format \
	libflint-arb-dev libflint-dev libmpfr-dev libgmp-dev
BENCH_PACKAGES := libbenchmark-dev libmuparser-dev hyperfine bc time python3
DEB_PACKAGES := dpkg-dev lintian xz-utils man-db xvfb xdotool git
WAYLAND_PACKAGES := weston qt6-wayland xvfb

.PHONY: deps build run format format-check check test test-wayland test-sanitize test-thread test-fuzz deb test-deb bench clean

# A run stopped while installing leaves dpkg half-configured, and apt-get then
# refuses to install anything until the configuration is finished.
deps:
	@if [ -n "$$(dpkg --audit 2>/dev/null)" ]; then \
		echo "Finishing an interrupted package configuration"; \
		DEBIAN_FRONTEND=noninteractive $(SUDO) dpkg --configure -a </dev/null; \
	fi
	@missing=$$(for p in $(APT_PACKAGES) $(EXTRA_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing </dev/null; \
	fi

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

# Only the program and its Qt part: the tests and benchmarks wait for make test.
run: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) --target tessaly
	$(BUILD)/app/tessaly

# The C++ sources, formatted by Debian's clang-format with .clang-format.
SOURCES = find app bench core engine fuzz tests window -name '*.cpp' -o -name '*.h'

format: deps
	$(SOURCES) | xargs clang-format -i

# Fails on any line clang-format would change.
format-check: deps
	$(SOURCES) | xargs clang-format --dry-run --Werror

# The unit, window and command-line tests.
check: build
	ctest --test-dir $(BUILD) --output-on-failure

# Everything CI runs: the formatting, the tests, the window tests again on
# Wayland, the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (LeakSanitizer included), the threaded ones
# under ThreadSanitizer, the fuzzers, and the Debian package checked, built
# again and installed.
test: format-check check test-wayland test-sanitize test-thread test-fuzz test-deb

# The window tests on Wayland (weston, Qt's wayland platform plugin), at
# scale factors 1 and 2.
test-wayland: build
	$(MAKE) deps EXTRA_PACKAGES="$(WAYLAND_PACKAGES)"
	tools/wayland_tests.sh $(BUILD)/tests/window_tests

# intercept_tls_get_addr=0: up to GCC 13 the sanitizer runtime takes a
# dynamic TLS block (a library loaded with dlopen, as the Qt module is) for
# an old glibc's whenever it starts 16 bytes into a page, reads a length
# that is none, and the leak checker's tracer then crashes at exit, at
# random (one run in seven of a --graph test with its sampling thread).
test-sanitize: deps
	cmake -S . -B build-asan -G Ninja -DTESSALY_SANITIZE=ON -DTESSALY_BUILD_BENCH=OFF
	cmake --build build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
		UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir build-asan --output-on-failure

# What runs on worker threads, under ThreadSanitizer (without the window,
# which runs on one thread).
test-thread: deps
	cmake -S . -B build-tsan -G Ninja -DTESSALY_THREAD_SANITIZE=ON -DTESSALY_BUILD_APP=OFF \
		-DTESSALY_BUILD_BENCH=OFF
	cmake --build build-tsan --target thread_tests
	TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/thread_tests

test-fuzz: deps
	tools/fuzz.sh $(FUZZ_SECONDS)

# The Debian package, build-deb/tessaly_<version>_amd64.deb.
deb:
	$(MAKE) deps EXTRA_PACKAGES="$(DEB_PACKAGES)"
	tools/build_deb.sh build-deb

# The package as a distribution would check it: lintian, a second build
# that must be identical, then installed, used and purged on this machine.
test-deb: deb
	tests/packaging/deb_lintian.sh build-deb/tessaly_*_amd64.deb
	tests/packaging/deb_reproducible.sh build-deb/tessaly_*_amd64.deb
	tests/packaging/deb_roundtrip.sh build-deb/tessaly_*_amd64.deb

# Benchmarks against muparser and native long double code, in a release build.
bench:
	$(MAKE) deps EXTRA_PACKAGES="$(BENCH_PACKAGES)"
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_BUILD_BENCH=ON
	cmake --build build-release
	build-release/bench/tessaly_bench --benchmark_filter=-^Eval/ --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true
	bench/evaluation_table.py build-release/bench/tessaly_bench 5
	bench/startup.sh build-release/app/tessaly
	bench/analyse.sh build-release/app/tessaly
	bench/scale.sh build-release/app/tessaly
	QT_QPA_PLATFORM=offscreen build-release/bench/session_loss 20

# Every build folder the targets above create.
clean:
	rm -rf $(BUILD) build-asan build-release build-fuzz build-deb
