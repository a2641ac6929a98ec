// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "common/bounded_read.h"
#include "common/dos_text.h"
#include "common/file_ops.h"
#include "common/file_save.h"
#include "settings/ini_file.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;

namespace taviq::settings {

namespace {

// Keys of this section are written on every save; those of the four sections below only under the
// conditions worked out in SaveSettings.
constexpr std::string_view kSection = "Taviq";
constexpr std::string_view kSoundSection = "Sound";
constexpr std::string_view kLessonsSection = "Lessons";
constexpr std::string_view kExercisesSection = "Exercises";
constexpr std::string_view kGenerationSection = "Generation";
// Caps how much of the CheckCharacters value is read before readKey turns it into a set.
constexpr std::size_t kCheckCharactersLength = 128;
// Only these codes are written; other members of the set are dropped on saving.
constexpr unsigned char kFirstWrittenCharacter = '!';
constexpr unsigned char kLastWrittenCharacter = '_';

using Flag = std::int16_t ProgramSettings::*;

// Each key kind holds a pointer to member instead of a reference, so one table entry can read into
// one record and take its fallback from another, or compare the same field of two records.
struct TextKey {
    std::string ProgramSettings::*field;
};
// The range is not in the table: readKey takes it from Low and High of the slider in the record
// being filled.
struct SliderKey {
    SliderSetting ProgramSettings::*field;
};
// A number without a range of its own; reading it only caps it at 32767.
struct NumberKey {
    std::int16_t ProgramSettings::*field;
};
// A flag word: the flags of bits 0, 1, 2 and 3 (nullptr for a bit not used).
struct FlagsKey {
    // The index is the bit number, so the order in kKeys is the file format. ListFlags has its
    // three flags at bits 0 to 2, all set by default, which makes the word 1 + 2 + 4 = 7.
    std::array<Flag, 4> bits;
};
// Carries no field because it stands for the single set CheckCharacters, which readKey and keyText
// name directly.
struct CharactersKey {};
// A number kept within its range.
struct RangeKey {
    // Both bounds must be zero or more, because readKey clamps in unsigned arithmetic; a setting
    // that can go below zero needs ConditionKey.
    int ProgramSettings::*field;
    int low;
    int high;
};

// A band condition: a number, maybe negative, kept within its range and written alone.
struct ConditionKey {
    int ProgramSettings::*field;
    int low;
    int high;
};

struct Key {
    std::string_view name;
    // The visitors in readKey and keyText treat whatever reaches their final else as
    // CharactersKey, so a new kind needs its own branch in both.
    std::variant<TextKey, SliderKey, NumberKey, FlagsKey, CharactersKey, RangeKey, ConditionKey> kind;
    // The slider, number, flags and characters branches of readKey look in kSection whatever is
    // set here, while saving uses this field. Only text, range and condition keys may therefore
    // name another section.
    std::string_view section = kSection;
};

// Every key of the file, in the order in which it is written. The defaults are those of a
// default-constructed ProgramSettings.
const std::array<Key, 48> kKeys{{
    {"CheckFlags", FlagsKey{{&ProgramSettings::MissingReplaceQso, &ProgramSettings::MissingInsertWarning,
                             &ProgramSettings::MissingNoAction, &ProgramSettings::MissingShowMessage}}},
    {"CheckCharacters", CharactersKey{}},
    {"QSOClass", SliderKey{&ProgramSettings::QSOClass}},
    {"QSONum", SliderKey{&ProgramSettings::QSONum}},
    {"CharacterSpeed", SliderKey{&ProgramSettings::CharacterSpeed}},
    {"CodeSpeed", SliderKey{&ProgramSettings::CodeSpeed}},
    {"EmbedSpeedCodes", NumberKey{&ProgramSettings::EmbedSpeedCodes}},
    {"TestClass", SliderKey{&ProgramSettings::TestClass}},
    {"TestNum", SliderKey{&ProgramSettings::TestNum}},
    {"ListFlags", FlagsKey{{&ProgramSettings::ListCodeSources, &ProgramSettings::ListAnswerSheets,
                            &ProgramSettings::ListTestSheets, nullptr}}},
    {"PrintFlags", FlagsKey{{&ProgramSettings::PrintCodeSources, &ProgramSettings::PrintAnswerSheets,
                             &ProgramSettings::PrintTestSheets, nullptr}}},
    {"DeleteFlags", FlagsKey{{&ProgramSettings::DeleteCodeSources, &ProgramSettings::DeleteAnswerSheets,
                              &ProgramSettings::DeleteTestSheets, nullptr}}},
    {"TestFormatFlags", FlagsKey{{&ProgramSettings::FormatMultipleChoice, &ProgramSettings::FormatFillBlanks,
                                  &ProgramSettings::FormatQuestionAnswer, &ProgramSettings::QsoOnAnswerSheets}}},
    {"TestSheetTemplate", TextKey{&ProgramSettings::TestSheetTemplate}},
    {"AnswerSheetTemplate", TextKey{&ProgramSettings::AnswerSheetTemplate}},
    {"QSOFilename", TextKey{&ProgramSettings::QSOFilename}},
    {"Topics", TextKey{&ProgramSettings::Topics}},
    {"Phrases", TextKey{&ProgramSettings::Phrases}},
    {"RunName1", TextKey{&ProgramSettings::RunName1}},
    {"RunPath1", TextKey{&ProgramSettings::RunPath1}},
    {"ItemName1", TextKey{&ProgramSettings::ItemName1}},
    {"RunName2", TextKey{&ProgramSettings::RunName2}},
    {"RunPath2", TextKey{&ProgramSettings::RunPath2}},
    {"ItemName2", TextKey{&ProgramSettings::ItemName2}},
    {"Tone", RangeKey{&ProgramSettings::Tone, 300, 1500}, kSoundSection},
    {"RiseTime", RangeKey{&ProgramSettings::RiseTime, 1, 20}, kSoundSection},
    {"SampleRate", RangeKey{&ProgramSettings::SampleRate, 8000, 48000}, kSoundSection},
    {"Volume", RangeKey{&ProgramSettings::Volume, 0, 100}, kSoundSection},
    {"Operators", ConditionKey{&ProgramSettings::Operators, 1, 2}, kSoundSection},
    {"ToneLow", ConditionKey{&ProgramSettings::ToneLow, 300, 1500}, kSoundSection},
    {"ToneHigh", ConditionKey{&ProgramSettings::ToneHigh, 300, 1500}, kSoundSection},
    {"SpeedSpread", ConditionKey{&ProgramSettings::SpeedSpread, 0, 10}, kSoundSection},
    {"FistLow", ConditionKey{&ProgramSettings::FistLow, 0, 100}, kSoundSection},
    {"FistHigh", ConditionKey{&ProgramSettings::FistHigh, 0, 100}, kSoundSection},
    {"Noise", ConditionKey{&ProgramSettings::Noise, 0, 1}, kSoundSection},
    {"SignalToNoise", ConditionKey{&ProgramSettings::SignalToNoise, -10, 40}, kSoundSection},
    {"Filter", ConditionKey{&ProgramSettings::Filter, 200, 2700}, kSoundSection},
    {"Crashes", ConditionKey{&ProgramSettings::Crashes, 0, 60}, kSoundSection},
    {"FadingDepth", ConditionKey{&ProgramSettings::FadingDepth, 0, 30}, kSoundSection},
    {"FadingPeriod", ConditionKey{&ProgramSettings::FadingPeriod, 1, 120}, kSoundSection},
    {"QRM", ConditionKey{&ProgramSettings::QRM, 0, 1}, kSoundSection},
    {"QRMLevel", ConditionKey{&ProgramSettings::QRMLevel, -30, 10}, kSoundSection},
    {"QRMOffset", ConditionKey{&ProgramSettings::QRMOffset, -1000, 1000}, kSoundSection},
    {"Order", TextKey{&ProgramSettings::LessonOrder}, kLessonsSection},
    {"NumberExercises", RangeKey{&ProgramSettings::NumberExercises, 0, 1}, kExercisesSection},
    {"ExerciseSign", RangeKey{&ProgramSettings::ExerciseSign, 0, 1}, kExercisesSection},
    {"ExercisePause", RangeKey{&ProgramSettings::ExercisePause, 0, 60}, kExercisesSection},
    {"QSOAttempts", RangeKey{&ProgramSettings::QsoAttempts, 1, 1000}, kGenerationSection},
}};

// "-12", "+3" or "40", nothing else.
std::optional<int> signedNumber(std::string_view text) {
    // The sign is noted before it is cut off. Only one is cut, so "+-3" fails at the digit test
    // below.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    // Six digits at most keep the value within 999999, so the sum below cannot overflow an int.
    // Leading zeros count too: "0000012" has seven digits and is refused.
    if (text.empty() || text.size() > 6) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The inverse of the unpacking in readKey. A nonzero flag counts as set, whatever its value, and a
// nullptr bit stays 0.
std::uint32_t flagWord(const ProgramSettings& settings, const FlagsKey& key) {
    std::uint32_t word = 0;
    for (std::size_t bit = 0; bit < key.bits.size(); ++bit) {
        if (key.bits[bit] && settings.*key.bits[bit] != 0) {
            word |= 1u << bit;
        }
    }
    return word;
}

// Capped before the cast, since narrowing alone would wrap: 70000 gives 32767 here, not 4464.
std::int16_t toInt16(std::uint32_t value) {
    return static_cast<std::int16_t>(std::min<std::uint32_t>(value, 32767));
}

// The record passed as settings must still hold its defaults: the slider branch takes its fallback
// and its range from there, not from the defaults argument.
void readKey(const IniFile& ini, const Key& key, const ProgramSettings& defaults, ProgramSettings& settings) {
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TextKey>) {
                settings.*kind.field = ini.text(key.section, key.name, defaults.*kind.field, kSettingPathLength);
            } else if constexpr (std::is_same_v<Kind, SliderKey>) {
                SliderSetting& slider = settings.*kind.field;
                // A value without leading digits reads as 0 and is then raised to the low end, not
                // replaced by the default: QSOClass=abc gives 1, although a missing QSOClass gives
                // 9.
                const std::uint32_t read = ini.integer(kSection, key.name, static_cast<std::uint32_t>(slider.Position));
                // Values beyond the high end come only from a hand-edited file; they are
                // brought into range like values below the low end, since no dialog could
                // show them and a run could not use them (26 test letters, 9 classes).
                slider.setPosition(std::clamp(toInt16(read), slider.Low, slider.High));
            } else if constexpr (std::is_same_v<Kind, NumberKey>) {
                const auto fallback = static_cast<std::uint32_t>(defaults.*kind.field);
                settings.*kind.field = toInt16(ini.integer(kSection, key.name, fallback));
            } else if constexpr (std::is_same_v<Kind, RangeKey>) {
                const auto fallback = static_cast<std::uint32_t>(defaults.*kind.field);
                const std::uint32_t read = ini.integer(key.section, key.name, fallback);
                // Clamped while still unsigned, because a value near 2^32 does not fit an int.
                // SampleRate=4000000000 becomes 48000, and a Tone without digits reads as 0 and
                // becomes 300.
                settings.*kind.field = static_cast<int>(std::clamp<std::uint32_t>(
                    read, static_cast<std::uint32_t>(kind.low), static_cast<std::uint32_t>(kind.high)));
            } else if constexpr (std::is_same_v<Kind, ConditionKey>) {
                const std::optional<std::string> text = ini.value(key.section, key.name);
                // Unlike the range keys, the whole value has to be a number: "10 dB" is refused
                // and gives the default, where a range key would read 10.
                const std::optional<int> read = text ? signedNumber(*text) : std::nullopt;
                settings.*kind.field = std::clamp(read.value_or(defaults.*kind.field), kind.low, kind.high);
            } else if constexpr (std::is_same_v<Kind, FlagsKey>) {
                std::uint32_t word = ini.integer(kSection, key.name, flagWord(defaults, kind));
                // The same test by which ReadSettings recognises a first start. A word of 0 turns
                // into the default word, 1, which sets MissingReplaceQso alone.
                if (word == 0 && key.name == "CheckFlags") {
                    word = flagWord(defaults, kind); // a new file
                }
                for (std::size_t bit = 0; bit < kind.bits.size(); ++bit) {
                    // Bits without a flag are skipped, and the next save drops them, as flagWord
                    // builds the word from known flags only. ListFlags=5 sets bits 0 and 2: code
                    // sources and test sheets are listed, answer sheets are not.
                    if (kind.bits[bit]) {
                        settings.*kind.bits[bit] = static_cast<std::int16_t>((word >> bit) & 1u);
                    }
                }
            } else {
                const std::string text = ini.text(kSection, key.name, "", kCheckCharactersLength);
                // An empty text selects the default set, so a set without members cannot be kept
                // in the file.
                settings.CheckCharacters = text.empty() ? DefaultCheckCharacters() : common::CharSet::of(text);
            }
        },
        key.kind);
}

// Besides giving the value to write, this text decides whether a setting differs from its default.
// Two records count as equal for a key when they would be written alike, so a flag of 2 equals a
// flag of 1.
std::string keyText(const ProgramSettings& settings, const Key& key) {
    return std::visit(
        [&](const auto& kind) -> std::string {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TextKey>) {
                return settings.*kind.field;
            } else if constexpr (std::is_same_v<Kind, SliderKey>) {
                return std::to_string((settings.*kind.field).Position);
            } else if constexpr (std::is_same_v<Kind, NumberKey> || std::is_same_v<Kind, RangeKey> ||
                                 std::is_same_v<Kind, ConditionKey>) {
                return std::to_string(settings.*kind.field);
            } else if constexpr (std::is_same_v<Kind, FlagsKey>) {
                return std::to_string(flagWord(settings, kind));
            } else {
                return settings.CheckCharacters.members(kFirstWrittenCharacter, kLastWrittenCharacter);
            }
        },
        key.kind);
}

// Whether the keys of a section other than "Taviq" are written: only once the file holds
// one of them or one differs from its default, so that a file stays as it was until then.
bool writesSection(std::string_view section, const IniFile& ini, const ProgramSettings& settings) {
    const ProgramSettings defaults;
    for (const Key& key : kKeys) {
        // The presence of a key counts, not its content. Once a section has been written, its keys
        // are found on each later save, so it goes on being written even after the settings return
        // to their defaults.
        if (key.section == section &&
            (ini.value(key.section, key.name) || keyText(settings, key) != keyText(defaults, key))) {
            return true;
        }
    }
    return false;
}

fs::path homeDirectory() {
    // An empty HOME counts as unset. The user's password entry comes next, and the current
    // directory is the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return ".";
}

} // namespace

// Takes the position as it is, without looking at Low and High; the caller clamps it first, as
// readKey does.
void SliderSetting::setPosition(std::int16_t position) {
    Position = position;
    Text = std::to_string(position);
}

common::CharSet DefaultCheckCharacters() {
    // Each of these lies between '!' and '_', the range keyText writes, so the default set loses
    // nothing when it is saved.
    return common::CharSet::of("*+,./0123456789=?ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

fs::path DefaultSettingsPath() {
    fs::path config;
    // XDG base directories ignore a relative XDG_CONFIG_HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        config = xdg;
    } else {
        config = homeDirectory() / ".config";
    }
    return common::FindFileAnyCase(config / "taviq" / "TAVIQ.INI");
}

ProgramSettings ReadSettings(const fs::path& file, bool* isNewFile, std::string* error) {
    common::BoundedRead read = common::ReadBoundedFile(file, common::kSettingsFileLimit);
    // The error text is touched only on failure, so a caller who tests it must pass in an empty
    // string.
    if (error && !read.bytes) {
        *error = read.error;
    }
    // An unreadable file becomes an empty IniFile: every key falls back to its default and the
    // file counts as new.
    const IniFile ini(read.bytes.value_or(std::string()));
    const ProgramSettings defaults;
    ProgramSettings settings;
    // All keys are read before the speeds are compared below, since that needs both of them.
    // CodeSpeed=20 with CharacterSpeed=12 ends as 12 and 12.
    for (const Key& key : kKeys) {
        readKey(ini, key, defaults, settings);
    }
    // The code speed is the overall speed and never exceeds the character speed.
    if (settings.CodeSpeed.Position > settings.CharacterSpeed.Position) {
        settings.CodeSpeed.setPosition(settings.CharacterSpeed.Position);
    }
    // Asked of the file and not of the record, where readKey has already replaced a zero word by
    // the default.
    if (isNewFile) {
        *isNewFile = ini.integer(kSection, "CheckFlags", 0) == 0;
    }
    return settings;
}

ProgramSettings LoadSettings(const fs::path& file) {
    bool isNewFile = false;
    ProgramSettings settings = ReadSettings(file, &isNewFile);
    // The saved CheckFlags is no longer 0, so the next load does not count as a first start. If
    // the file exists but could not be read, SaveSettings refuses to replace it.
    if (isNewFile) {
        // A settings file that cannot be written is not reported at start-up: the program
        // runs on its defaults, and the close check reports a failing save.
        static_cast<void>(SaveSettings(settings, file));
    }
    return settings;
}

// The steps run from harmless to final: follow the link, read the old content, create the folder,
// change the lines in memory, and only then write. Each early return leaves the settings file
// untouched.
std::string SaveSettings(const ProgramSettings& settings, const fs::path& file) {
    std::error_code ec;
    // A linked settings file stays linked: its target is read and replaced.
    const fs::path target = common::ResolveLinks(file);
    if (target.empty()) {
        return "Could not follow the link " + file.string() + ": " + std::strerror(errno);
    }
    std::string existing;
    // A missing file is no error: existing stays empty and the file is built from nothing.
    if (fs::exists(fs::symlink_status(target, ec))) {
        common::BoundedRead read = common::ReadBoundedFile(target, common::kSettingsFileLimit);
        if (!read.bytes) {
            // Writing now would lose the sections and comments of the file we cannot read.
            return "Could not read the settings file " + file.string() + ": " + read.error;
        }
        existing = std::move(*read.bytes);
    }
    // A bare file name has no parent path, and so no folder to create.
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            return "Could not create the folder " + target.parent_path().string() + ": " + ec.message();
        }
    }
    // Starts from the file as it is now, not as it was loaded, so lines that another program added
    // in the meantime survive unless they belong to a key written below.
    IniFile ini(existing);
    const ProgramSettings defaults;
    // Sound cannot use writesSection, because it mixes two kinds of keys: a changed Noise would
    // then pull in Tone and the other range keys as well.
    bool writeSound = false;
    const bool writeLessons = writesSection(kLessonsSection, ini, settings);
    // The answer holds for the whole section: changing ExercisePause alone writes all three
    // exercise keys.
    const bool writeExercises = writesSection(kExercisesSection, ini, settings);
    const bool writeGeneration = writesSection(kGenerationSection, ini, settings);
    const auto isCondition = [](const Key& key) { return std::holds_alternative<ConditionKey>(key.kind); };
    for (const Key& key : kKeys) {
        if (key.section == kSoundSection && !isCondition(key)) {
            writeSound =
                writeSound || ini.value(key.section, key.name) || keyText(settings, key) != keyText(defaults, key);
        }
    }
    for (const Key& key : kKeys) {
        // Volume changed to 50 writes all four range keys of Sound, while Noise changed to 1
        // writes only Noise. A condition the file already holds is written even at its default, or
        // the old value would stay in force. A key of a section not listed here would never be
        // saved.
        const bool write = isCondition(key)
                               ? ini.value(key.section, key.name) || keyText(settings, key) != keyText(defaults, key)
                               : key.section == kSection || (key.section == kSoundSection && writeSound) ||
                                     (key.section == kLessonsSection && writeLessons) ||
                                     (key.section == kExercisesSection && writeExercises) ||
                                     (key.section == kGenerationSection && writeGeneration);
        if (write) {
            ini.setValue(key.section, key.name, keyText(settings, key));
        }
    }
    return common::SaveFileBytes(file, ini.bytes(), "settings file");
}

// Members are initialised in the order of their declaration, and each one here uses the one
// before, so that order must stay as it is in the class. m_loaded copies the values after
// clamping, so corrections made while reading do not count as changes.
SettingsStore::SettingsStore(fs::path file)
    : m_path(std::move(file)), m_settings(LoadSettings(m_path)), m_loaded(m_settings) {}

bool SettingsStore::askSaveSettings(const std::function<int()>& askQuestion,
                                    const std::function<void(const std::string&)>& reportError) {
    // Both tests matter: a difference without setChanged raises no question, and neither does a
    // confirmed dialog that changed nothing. Saving updates neither m_changed nor m_loaded, so a
    // further call after Yes asks again.
    if (!m_changed || m_settings == m_loaded) {
        return true;
    }
    switch (askQuestion()) {
    case Yes:
        // SaveSettings reports success by an empty text.
        if (const std::string error = SaveSettings(m_settings, m_path); !error.empty()) {
            reportError(error);
            return false;
        }
        return true;
    case No:
        return true;
    default:
        return false;
    }
}

} // namespace taviq::settings
