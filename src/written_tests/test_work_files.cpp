/*
 * Resolves the file names of one written test against a directory listing that is read once, when
 * the object is built. file() prefers a name spelt exactly as asked, then one that differs only in
 * case, and otherwise returns the asked name, as for a file still to be created. workFiles() and
 * testSetFile() put names together and pass them to file(), and MakeTestBaseName() makes the base
 * that testSetFile() completes.
 */
#include "test_work_files.h"

#include "common/dos_text.h"

namespace taviq::written_tests {

namespace {
constexpr std::size_t kBaseNameCharacters = 7;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

char TestLetter(int k) {
    return static_cast<char>('A' + k - 1);
}

TestDirectory::TestDirectory(std::filesystem::path path) : m_path(std::move(path)) {
    std::error_code ec;
    const std::filesystem::path listed = m_path.empty() ? std::filesystem::path(".") : m_path;
    for (std::filesystem::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Where two names differ only in case, the first one listed answers for both. The map gets
        // its copy before the name is moved away below.
        m_byLowerCase.try_emplace(common::toLowerAscii(name), name);
        m_names.insert(std::move(name));
    }
}

std::filesystem::path TestDirectory::file(std::string_view name) const {
    const std::string wanted(name);
    if (!m_names.contains(wanted)) {
        if (const auto found = m_byLowerCase.find(common::toLowerAscii(name)); found != m_byLowerCase.end()) {
            return m_path / found->second;
        }
    }
    return m_path / wanted;
}

WorkFilePaths TestDirectory::workFiles(char letter) const {
    const std::string l(1, letter);
    return {file(l + ".TMP"), file(l + ".TML"), file(l + ".TMQ")};
}

std::filesystem::path TestDirectory::testSetFile(std::string_view testBaseName, char letter,
                                                 std::string_view extension) const {
    std::string name(testBaseName);
    name += letter;
    name += extension;
    return file(name);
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
        // The eighth character stops the loop before end moves, so "EXAMPLES" gives "EXAMPLE".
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
