// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings record of the program and its file TAVIQ.INI (section "Taviq", and "Sound",
// "Lessons", "Exercises" and "Generation" once one of their settings differs from its default).
// Plain C++: the command line, the core and the desktop program share it.
// Fields are named after their keys; slices follow the order of the dialogs that edit them.

#include "common/char_set.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace taviq::settings {

// The text settings are paths (and the Run menu's item names): they take up to 4,095 bytes,
// the longest path the system takes (PATH_MAX less its terminating zero).
inline constexpr std::size_t kSettingPathLength = 4095;

// A slider setting: its fixed range, its position, and the short decimal text shown beside it.
struct SliderSetting {
    std::int16_t Low = 0;
    std::int16_t High = 0;
    std::int16_t Position = 0;
    std::string Text; // at most 4 characters

    void setPosition(std::int16_t position); // also rewrites Text

    bool operator==(const SliderSetting&) const = default;
};

// The order in which a course teaches the characters, LCWO's Koch order: lesson N teaches
// the first N + 1 of them.
inline constexpr std::string_view kKochOrder = "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X";

// The 43 characters required by default: *+,./0-9=?A-Z.
common::CharSet DefaultCheckCharacters();

struct ProgramSettings {
    // Text settings, at most kSettingPathLength bytes each.
    std::string QSOFilename = "TAVIQ.QSO";
    std::string TestSheetTemplate = "template.tpl";
    std::string AnswerSheetTemplate = "template.tpa";
    std::string Phrases = "TAVIQ.PHR";
    std::string Topics = "TAVIQ.TOP";
    // The Run texts, in the order of the Shell to program dialog.
    std::string ItemName1, RunName1, RunPath1;
    std::string ItemName2, RunName2, RunPath2;

    // QSO generation slice.
    SliderSetting QSONum{1, 26, 1, "1"};
    SliderSetting QSOClass{1, 9, 9, "9"};
    // Test generation slice.
    SliderSetting TestNum{1, 26, 1, "1"};
    SliderSetting TestClass{1, 9, 9, "9"};
    // Speed slice.
    SliderSetting CodeSpeed{5, 40, 5, "5"};
    SliderSetting CharacterSpeed{5, 40, 5, "5"};
    std::int16_t EmbedSpeedCodes = 0;

    // CheckFlags, in the order of the radio buttons 305 to 308.
    std::int16_t MissingShowMessage = 0;
    std::int16_t MissingNoAction = 0;
    std::int16_t MissingInsertWarning = 0;
    std::int16_t MissingReplaceQso = 1;

    // TestFormatFlags, in the order of the controls 102, 103, 104, 109.
    std::int16_t FormatQuestionAnswer = 0;
    std::int16_t FormatMultipleChoice = 1;
    std::int16_t FormatFillBlanks = 0;
    std::int16_t QsoOnAnswerSheets = 0;

    // ListFlags, PrintFlags, DeleteFlags: the check boxes 216 to 224.
    std::int16_t ListTestSheets = 1, ListAnswerSheets = 1, ListCodeSources = 1;
    std::int16_t PrintTestSheets = 0, PrintAnswerSheets = 0, PrintCodeSources = 0;
    std::int16_t DeleteTestSheets = 0, DeleteAnswerSheets = 0, DeleteCodeSources = 0;

    common::CharSet CheckCharacters = DefaultCheckCharacters();

    // Sound slice (section "Sound"): the sender's tone in Hz, its rise and fall time in ms,
    // the sample rate in Hz and the volume in percent.
    int Tone = 600;
    int RiseTime = 5;
    int SampleRate = 44100;
    int Volume = 80;

    // Band conditions (section "Sound" too), each key written only once it differs from its
    // default: one or two operators, their tone range in Hz, speed spread in wpm and fist
    // range (0 to 100); noise (0 or 1) at a signal-to-noise ratio in dB, the filter's
    // bandwidth in Hz, static crashes a minute, fading depth in dB and period in seconds, and
    // QRM (0 or 1) at a level in dB against the signal and an offset in Hz from the tone.
    int Operators = 1;
    int ToneLow = 400;
    int ToneHigh = 900;
    int SpeedSpread = 5;
    int FistLow = 0;
    int FistHigh = 0;
    int Noise = 0;
    int SignalToNoise = 10;
    int Filter = 500;
    int Crashes = 0;
    int FadingDepth = 0;
    int FadingPeriod = 10;
    int QRM = 0;
    int QRMLevel = -6;
    int QRMOffset = 300;

    // Lessons slice (section "Lessons", written once it differs from the default).
    std::string LessonOrder = std::string(kKochOrder);

    // Exercise marks of the sound (section "Exercises", written once it differs from the
    // default): each exercise's number sent before it (0 or 1), BT after each but the last
    // (0 or 1), and the seconds of silence between two (0 to 60). All off by default.
    int NumberExercises = 0;
    int ExerciseSign = 0;
    int ExercisePause = 0;

    // Generation slice (section "Generation", written once it differs from the default): how
    // often one QSO is attempted before a run that must replace it gives up (1 to 1000).
    int QsoAttempts = 11;

    bool operator==(const ProgramSettings&) const = default;
};

// $XDG_CONFIG_HOME/taviq/TAVIQ.INI (~/.config when the variable is unset).
std::filesystem::path DefaultSettingsPath();

// Fills the record from the file without ever writing it; a missing file or key gives the
// default. Values outside a slider's range are brought into it. isNewFile, when given, tells
// a first start: no CheckFlags, or CheckFlags=0. A file that cannot be read (missing, not a
// regular file, over 64 KB) reads as empty, with the reason in error when given.
ProgramSettings ReadSettings(const std::filesystem::path& file, bool* isNewFile = nullptr,
                             std::string* error = nullptr);

// ReadSettings, and on the first start the complete file is written at once.
ProgramSettings LoadSettings(const std::filesystem::path& file);

// Writes every key into section "Taviq", keeping other sections, keys and comments. The
// keys of section "Sound" are written only when the file holds one already or a sound
// setting differs from its default, so that a file stays as it was until one is changed;
// each band condition's key only when the file holds it or it differs from its default.
// Atomic, at the target of a link; a file that cannot be read (and so not kept whole) or is
// read-only is not written. Returns an error text, empty on success.
[[nodiscard]] std::string SaveSettings(const ProgramSettings& settings, const std::filesystem::path& file);

inline constexpr std::string_view kSaveSettingsQuestion = "Program settings have changed, save them?";

// The settings of one run of the desktop program: the record, the file it came from, and
// SettingsChanged, set (never cleared) when a settings dialog is confirmed.
class SettingsStore {
public:
    // Loads the record with LoadSettings.
    explicit SettingsStore(std::filesystem::path file);

    ProgramSettings& settings() { return m_settings; }
    const ProgramSettings& settings() const { return m_settings; }
    const std::filesystem::path& path() const { return m_path; }

    bool isChanged() const { return m_changed; }
    void setChanged() { m_changed = true; }

    // Ids of the buttons of the save question.
    enum Answer : int { Cancel = 2, Yes = 6, No = 7 };

    // The close check. Unchanged settings close without a question, as do settings that a
    // confirmed dialog left as they were loaded. Otherwise askQuestion
    // shows kSaveSettingsQuestion (Yes, No, Cancel) and returns the button's id: Yes saves and
    // closes, No closes without saving, Cancel (or any other answer) keeps the program
    // running. A save that fails is shown through reportError and keeps the program running,
    // so that the changes are not lost.
    bool askSaveSettings(const std::function<int()>& askQuestion,
                         const std::function<void(const std::string&)>& reportError);

private:
    std::filesystem::path m_path;
    ProgramSettings m_settings;
    ProgramSettings m_loaded; // as the file gave them
    bool m_changed = false;
};

} // namespace taviq::settings
