# Wraps CMake: `make` builds into build/, programs in build/bin/.
BUILD   ?= build
PREFIX  ?= /usr/local
# Parallel jobs: one per core, capped by the memory available (about one per
# 700 MB); `make JOBS=4` chooses.
JOBS    ?= $(shell sh scripts/default-jobs.sh)
CMAKE_FLAGS ?=

# The compiler of the build users get: g++, with which the threaded run loop
# measured about twice as fast as with clang++ (make bench). A compiler the
# user chose (CXX=..., or CMAKE_CXX_COMPILER in CMAKE_FLAGS) is left to CMake.
SHIPPED_CXX = g++
ifeq ($(origin CXX),default)
ifeq ($(findstring CMAKE_CXX_COMPILER,$(CMAKE_FLAGS)),)
COMPILER_FLAG = -DCMAKE_CXX_COMPILER=$(SHIPPED_CXX)
endif
endif

.PHONY: all deps build test test-asan bench install uninstall package fuzz fuzz-build fuzz-long run clean \
        web-deps web web-run web-unit web-test web-bench

all: build

deps:
	@sh scripts/install-deps.sh --check >/dev/null 2>&1 || sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(COMPILER_FLAG) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DKIT_SANITIZE=ON -DKIT_WERROR=ON"

# The benchmarks, built with the same flags as the programs users get.
bench: deps
	cmake -S . -B build-bench -DKIT_BENCH=ON -DKIT_TESTS=OFF $(COMPILER_FLAG)
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do [ -x "$$b" ] && "$$b" || exit 1; done

# Assembles examples/demo.asm into the build folder and opens it in the debugger.
run: build
	cp examples/demo.asm $(BUILD)/demo.asm
	cd $(BUILD) && ./bin/mras demo.asm
	cd $(BUILD) && ./bin/mrdb demo.dbg

# DESTDIR=/some/root stages the install there. The files put in place are
# recorded (with DESTDIR) in $(INSTALLED): CMake's own manifest is rewritten
# by every later install, the package build's included.
INSTALLED = $(BUILD)/installed_files.txt
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(INSTALLED).tmp && mv $(INSTALLED).tmp $(INSTALLED)

# Removes what the last make install put in place, and the program's own
# folders when they are left empty.
uninstall:
	@if [ -f $(INSTALLED) ]; then \
	    xargs -d '\n' rm -fv < $(INSTALLED); \
	    grep '/kr580kit/' $(INSTALLED) | xargs -d '\n' -n 1 dirname | sort -u -r | while read -r d; do \
	        rmdir "$$d" 2>/dev/null; case $$d in */kr580kit/*) rmdir "$${d%/*}" 2>/dev/null;; esac; done; \
	    rm -f $(INSTALLED); \
	else echo "nothing installed from $(BUILD)"; fi

# A Debian package of the programs, help files, manual pages and examples.
package: build
	cd $(BUILD) && cpack -G DEB

# Each fuzzer runs FUZZ_SECONDS on a copy of its seed corpus (FOLDER/fuzz/corpus/NAME;
# the assembler's also takes the examples): `make fuzz` one after another for
# 60 s each, `make fuzz-long` all at once for 1800 s each unless given.
FUZZ_SECONDS ?=
fuzz-build: deps
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKIT_FUZZ=ON -DKIT_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS)

fuzz: fuzz-build
	sh scripts/fuzz.sh $(or $(FUZZ_SECONDS),60)

fuzz-long: fuzz-build
	sh scripts/fuzz.sh $(or $(FUZZ_SECONDS),1800) --parallel

# The browser build: the same tree through Emscripten into $(WEB)/, the static
# site in $(WEB)/site/. It has its own dependencies (install-deps.sh --web);
# Debian's emscripten finds its JavaScript helpers through NODE_PATH.
WEB      ?= build-web
WEB_PORT ?= 8000
WEB_ENV   = NODE_PATH=/usr/share/nodejs
web-deps:
	@sh scripts/install-deps.sh --web --check >/dev/null 2>&1 || sh scripts/install-deps.sh --web

$(WEB)/CMakeCache.txt: | web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB) -DKIT_WEB=ON -DKIT_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CXX_FLAGS_RELEASE=-O3 "-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node);--no-experimental-fetch"

web: web-deps $(WEB)/CMakeCache.txt
	$(WEB_ENV) cmake --build $(WEB) -j $(JOBS)

# Serves the site on this computer only; any static web server can serve it.
web-run: web
	@echo "The kit in the browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB)/site $(WEB_PORT)

# The processor's tests and the fuzz comparison of the full-speed engine with
# the executor (its corpus, the long runs kept out of the fuzzer's corpus as
# they would slow it, and WEB_FUZZ_INPUTS generated inputs), built by
# the same emcc as the page and run under Node (Node 20 runs Debian's
# emscripten's output only without its experimental fetch).
WEB_NODE        = node --no-experimental-fetch
WEB_FUZZ_INPUTS ?= 4000
# (A folder configured before these targets existed learns of them first.)
web-unit: web-deps $(WEB)/CMakeCache.txt
	$(WEB_ENV) cmake $(WEB) >/dev/null
	$(WEB_ENV) cmake --build $(WEB) -j $(JOBS) --target kit_emu_tests run_fuzz_replay
	$(WEB_NODE) $(WEB)/tests/kit_emu_tests.js
	$(WEB_NODE) $(WEB)/tests/run_fuzz_replay.js --generate $(WEB_FUZZ_INPUTS) emu/fuzz/corpus/run_fuzz emu/fuzz/long_runs

# The page's test and benchmark drive the system's Chromium with the npm
# packages of web/package-lock.json.
web/node_modules/.package-lock.json: web/package-lock.json | web-deps
	cd web && npm ci --no-audit --no-fund --ignore-scripts

# The unit run above, then a first session in the page, its .lst compared
# with the native mras's.
web-test: web-unit web build web/node_modules/.package-lock.json
	node web/tests/session.mjs $(WEB)/site $(BUILD)/bin/mras $(WEB)/web-page.png

# The run core beside a computed-goto yardstick, both built by the same emcc
# and run in the same headless Chromium.
web-bench: web build web/node_modules/.package-lock.json
	node web/bench/run.mjs $(WEB) $(BUILD)/bin/mrdb

clean:
	rm -rf build build-asan build-bench build-release build-fuzz build-web
