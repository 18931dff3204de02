#pragma once
// What every fuzz target shares. A target is one function that takes any
// bytes and must neither crash nor break its property; it is built with
// libFuzzer (ZB_FUZZ=ON, clang) and, in every other build, into a small
// program that runs it once over each file of its corpus (corpus_main.cpp).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace zbfuzz {

// A broken property: said plainly, then abort() so that libFuzzer keeps the
// input and the corpus run fails.
[[noreturn]] inline void Broken(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what.c_str());
    std::abort();
}

// A folder of its own for the files a target writes, made once per process
// (in memory where the system offers it: targets write and fsync often).
std::string ScratchDir();

} // namespace zbfuzz

#define ZB_FUZZ_CHECK(cond, what)                                                                  \
    do {                                                                                           \
        if (!(cond)) zbfuzz::Broken(__FILE__, __LINE__, std::string(#cond ": ") + (what));         \
    } while (0)
