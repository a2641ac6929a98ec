#include "test_work_files.h"

#include "common/dos_text.h"
#include "common/file_ops.h"

namespace taviq::written_tests {

namespace {
constexpr std::size_t kBaseNameCharacters = 7;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::filesystem::path fileIn(const std::filesystem::path& directory, std::string name) {
    return common::FindFileAnyCase(directory / name);
}
} // namespace

char TestLetter(int k) {
    return static_cast<char>('A' + k - 1);
}

WorkFilePaths WorkFilesOf(const std::filesystem::path& directory, char letter) {
    const std::string l(1, letter);
    return {fileIn(directory, l + ".TMP"), fileIn(directory, l + ".TML"), fileIn(directory, l + ".TMQ")};
}

std::filesystem::path TestSetFile(const std::filesystem::path& directory, std::string_view testBaseName, char letter,
                                  std::string_view extension) {
    std::string name(testBaseName);
    name += letter;
    name += extension;
    return fileIn(directory, name);
}

std::string MakeTestBaseName(std::string_view templateName) {
    // Count characters, not bytes, so that a UTF-8 name is never cut inside a character.
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < templateName.size()) {
        std::size_t next = end + 1;
        while (next < templateName.size() && isContinuationByte(templateName[next])) {
            ++next;
        }
        if (++characters > kBaseNameCharacters) {
            break;
        }
        end = next;
    }
    std::string base(templateName.substr(0, end));
    common::toUpperAscii(base);
    return base;
}

} // namespace taviq::written_tests
