// Runs a fuzz target's entry point once on every file of the folders (searched recursively) or files
// it is given, in name order, as libFuzzer runs a corpus without fuzzing. The test build links each
// fuzz wrapper with it, so that every seed and every input a fuzz run has found is checked by the
// ordinary sanitizer build, with no libFuzzer (clang-only) in it.
// Each input is copied into a buffer of exactly its size, so that a read past its end is caught. The
// input's name is printed before it runs, so that a crash names it. Exits 1 when there is no input at
// all: a test over an empty or missing folder would pass without checking anything.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a wrapper, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{

namespace fs = std::filesystem;

// The regular files named, and those below the folders named (links followed), sorted.
bool CollectInputs(int argc, char** argv, std::vector<fs::path>& inputs)
{
    for (int i = 1; i < argc; ++i)
    {
        const fs::path path(argv[i]);
        std::error_code error;
        if (fs::is_regular_file(path, error))
        {
            inputs.push_back(path);
            continue;
        }
        if (!fs::is_directory(path, error))
        {
            std::fprintf(stderr, "%s: neither a file nor a folder\n", argv[i]);
            return false;
        }
        for (fs::recursive_directory_iterator it(path, fs::directory_options::follow_directory_symlink,
                                                 error), end;
             !error && it != end; it.increment(error))
            if (it->is_regular_file(error))
                inputs.push_back(it->path());
        if (error)
        {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.message().c_str());
            return false;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return true;
}

bool ReadWhole(const fs::path& path, std::vector<char>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    if (!CollectInputs(argc, argv, inputs))
        return 1;
    if (inputs.empty())
    {
        std::fprintf(stderr, "no inputs: give seed folders or files\n");
        return 1;
    }
    std::vector<char> bytes;
    for (const fs::path& input : inputs)
    {
        if (!ReadWhole(input, bytes))
        {
            std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
            return 1;
        }
        std::fprintf(stderr, "Running %s (%zu bytes)\n", input.c_str(), bytes.size());
        // Exactly the input's size; an empty input still gets a valid pointer, as libFuzzer gives it.
        const std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.empty() ? 1 : bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        LLVMFuzzerTestOneInput(copy.get(), bytes.size());
    }
    std::fprintf(stderr, "Ran %zu inputs\n", inputs.size());
    return 0;
}
