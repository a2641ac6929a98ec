// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/audio_command.h"

#include "cli/audio_progress.h"
#include "cli/band_options.h"
#include "cli/class_files.h"
#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/bounded_read.h"
#include "common/file_ops.h"
#include "common/input_file.h"
#include "common/replace_together.h"
#include "sender/audio_export.h"
#include "sender/exercise_marks.h"
#include "sender/file_pieces.h"
#include "sender/file_text.h"
#include "sender/morse_timeline.h"
#include "sender/send_notes.h"
#include "sender/send_text.h"
#include "written_tests/speed_details.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace taviq::cli {

namespace {

// Turns command-line arguments into one or more sound files and reduces the outcome to an exit
// status. RunAudio parses and checks the options first, then either sends one text to the named
// output or builds pairs of text and sound paths and runs SendFile on them, keeping the highest
// status. SendFile measures the text in a first pass, refuses silence, and then takes one of three
// export routes, chosen by whether band conditions are on and, if so, whether exercise marks are
// too. The option handlers fill AudioRequest, which SendFile only reads, and the routes share
// ReportExport for their message and status.
constexpr int kWritten = 0;
constexpr int kNotWritten = 1;

void printUsage(const OptionParser& parser) {
    std::printf("Usage: taviq audio FILE --output OUT [options]\n"
                "       taviq audio FILE... [--output-folder DIR] [--format FORMAT] [options]\n"
                "       taviq audio --students ROSTER [--label WEEK] [--format FORMAT] [options]\n"
                "Writes the Morse audio of FILE (a QSO file, a code source or any text). The\n"
                "extension of OUT chooses the format: .wav, .flac, .ogg (Vorbis), .opus or .mp3.\n"
                "Several files are each written as one would be, under the text's name with the\n"
                "format's extension (A.QST as A.wav without --format), beside the text or in DIR;\n"
                "with --students, the file of each student of the roster in the label's folder\n"
                "(WEEK3/Ann_Smith.QST as WEEK3/Ann_Smith.wav).\n"
                "Speed lines @C,W in FILE set the speeds from there on; each other option falls\n"
                "back to the settings file, which is never changed. Band conditions (--band and the\n"
                "options after it) are off unless an option or the settings turn them on; the same\n"
                "--seed gives the same sound.\n\nOptions:\n%s"
                "\nExit status: 0 when every file was written; 1 when one could not be written or\n"
                "nothing would be heard; 2 for a usage error or a file that cannot be read.\n",
                parser.helpText().c_str());
}

// A handler for a whole number within a range.
OptionParser::ValueHandler rangeOption(std::optional<int>& field, int low, int high, std::string what,
                                       std::string unit) {
    // The handler runs after this function has returned, so it owns its two texts but only refers
    // to the field, which must still exist when the arguments are parsed. An empty string returned
    // means the value was taken.
    return [&field, low, high, what = std::move(what), unit = std::move(unit)](const std::string& value) {
        unsigned long long number = 0;
        // Both casts need bounds of zero or more: a low of -1 would turn into the greatest
        // unsigned value and refuse nearly every number. A refused value leaves the field as it
        // was.
        if (!ParseNumber(value, static_cast<unsigned long long>(high), number) ||
            number < static_cast<unsigned long long>(low)) {
            return what + " goes from " + std::to_string(low) + " to " + std::to_string(high) + " " + unit;
        }
        field = static_cast<int>(number);
        return std::string();
    };
}

// Owns an open file.
struct FileDescriptor {
    explicit FileDescriptor(int opened) : fd(opened) {}
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    const int fd;
};

// Stops the export when the text can no longer be read.
class ReadingProgress final : public sender::ExportProgress {
public:
    // `readError` is the reader's, empty while it reads.
    ReadingProgress(sender::ExportProgress& shown, const std::string& readError)
        : m_shown(shown), m_readError(readError) {}
    bool progress(std::int64_t samplesDone, std::int64_t samplesTotal) override {
        // The reading error is tested first, so once there is one the shown progress is no longer
        // called and the export is told to stop.
        return m_readError.empty() && m_shown.progress(samplesDone, samplesTotal);
    }

private:
    sender::ExportProgress& m_shown;
    // Being a reference, it shows an error that arises after construction; the string must outlive
    // this object.
    const std::string& m_readError;
};

// The exit status of an export, with its message: a text that could not be read whole is
// no sound file, whatever the encoder made of the part read.
int ReportExport(const sender::ExportResult& result, const std::string& input, const std::string& readError) {
    // This is tested before the status because ReadingProgress ends the export on a reading error,
    // and the message has to name that cause rather than the stop.
    if (!readError.empty()) {
        PrintError("Could not read " + input + ": " + readError);
        return kNotWritten;
    }
    if (result.status != sender::ExportResult::Written) {
        PrintError(result.error);
        return kNotWritten;
    }
    return kWritten;
}

// What a run sends with, and how, for each of its texts.
struct AudioRequest {
    settings::ProgramSettings settings;
    std::optional<sender::Speeds> speeds;
    // Empty means the option was not given and the settings' value counts. A given 0 is a value
    // like another and does not fall back.
    std::optional<int> tone, rise, rate, volume;
    std::optional<int> pause; // between exercises
    bool numbered = false;
    bool sign = false;
    BandOptions band;
};

// The sound file's extension for the format, as FormatForPath reads it.
std::string ExtensionOf(sender::AudioFormat format) {
    switch (format) {
    case sender::AudioFormat::Wav:
        return ".wav";
    case sender::AudioFormat::Flac:
        return ".flac";
    case sender::AudioFormat::OggVorbis:
        return ".ogg";
    case sender::AudioFormat::Opus:
        return ".opus";
    case sender::AudioFormat::Mp3:
        return ".mp3";
    }
    // Each case above returns, so only a value that matches none of them gets here.
    return ".wav";
}

// Writes the audio of one text; the exit status.
int SendFile(const AudioRequest& request, const std::string& input, const std::string& output,
             sender::AudioFormat format) {
    const settings::ProgramSettings& settings = request.settings;
    const std::optional<sender::Speeds>& speeds = request.speeds;
    const std::optional<int>&tone = request.tone, &rise = request.rise, &rate = request.rate, &volume = request.volume;
    const BandOptions& band = request.band;
    // A text a killed run left half in place is completed before it is read.
    common::CompleteInterruptedReplacements(std::filesystem::path(input).parent_path());
    // The text is read twice, in parts, so that no length of it fills memory: once for its
    // messages and its length, once as it is sent.
    const FileDescriptor file(common::OpenForReading(input));
    // The descriptor tested here is the one that the readings below use, and a refusal ends the
    // run for this text before any sound is made.
    if (const std::string refusal =
            common::InputRefusal(file.fd, input, common::kTextFileLimit, common::InputContent::Text);
        !refusal.empty()) {
        PrintError(refusal);
        return kUsageError;
    }
    // The text is still being read while the sound is made, so the two must be different files;
    // this is settled before the export is given the output's name.
    if (common::IsSameFile(input, output)) {
        PrintError("the sound file " + output + " is the file to send: name another with --output OUT");
        return kUsageError;
    }
    // The settings' speeds and those of --speed are handed on separately because they rank
    // differently: speed lines in the text override the first, while the second replaces the speed
    // lines.
    const sender::Speeds fromSettings{settings.CharacterSpeed.Position, settings.CodeSpeed.Position};
    sender::ExerciseMarks marks = written_tests::ExerciseMarksOf(settings);
    // Number and sign are on when either the settings or the option asks for them, so leaving the
    // option out does not switch them off. The pause is replaced instead: --exercise-pause 0
    // overrides a pause of 3 in the settings.
    marks.Numbered = marks.Numbered || request.numbered;
    marks.Sign = marks.Sign || request.sign;
    marks.PauseSeconds = request.pause.value_or(marks.PauseSeconds);
    // The first pass goes through the same kind of reader and the same marks as the last route
    // below, so the length it finds includes the numbers, signs and pauses put between the
    // exercises.
    sender::FilePieces counted(file.fd, common::kTextFileLimit);
    sender::SendTextReader reader(counted, fromSettings, speeds);
    // Only the reader of this first pass gets a handler here, so the sending pass below does not
    // print the same skipped lines again.
    reader.onError([&input](const sender::SpeedLineError& error) {
        PrintError(input + ":" + std::to_string(error.LineNumber) + ": " + sender::SkippedLineNote(error));
    });
    sender::MarkedExercises markedReader(reader, marks);
    // This call pulls the whole text through the readers. It has to come before counted.error(),
    // reader.unsendable() and reader.anySent() are asked, as they can speak for the whole text
    // only after it has been read.
    const double seconds = sender::SendingSeconds(markedReader);
    // After a failed reading the length and the counts would cover a part of the text. The status
    // is that of a file that cannot be read; the same failure during the export gives kNotWritten
    // through ReportExport.
    if (!counted.error().empty()) {
        PrintError("Could not read " + input + ": " + counted.error());
        return kUsageError;
    }
    // This is a notice and not a refusal: the characters that can be sent still are.
    if (const std::string note = sender::NotSentNote(reader.unsendable()); !note.empty()) {
        PrintError(note);
    }
    // A --volume 0 stays 0 here instead of falling back to the settings, and the check for silence
    // gets to see it.
    const sender::ToneShape shape{tone.value_or(settings.Tone), rise.value_or(settings.RiseTime),
                                  rate.value_or(settings.SampleRate), volume.value_or(settings.Volume)};
    // Silence is no sound file: say so rather than write one.
    if (const std::string note = sender::NothingToSendNote(reader.anySent(), shape.Volume); !note.empty()) {
        PrintError(input + ": " + note);
        return kNotWritten;
    }
    // This is worked out anew for each text. Without --seed each call draws its own seed, so the
    // files of one run can sound different; with --seed they share it.
    const sender::BandConditions conditions = band.conditions(settings);
    if (!conditions.isOff() && !marks.isOff()) {
        // The marks are put among the characters of the whole text, and its overs found in it.
        sender::FilePieces pieces(file.fd, common::kTextFileLimit);
        // This route alone collects the text in memory, bounded by kTextFileLimit. An empty piece
        // ends the loop, and pieces.error(), handed to ReportExport below, tells whether reading
        // failed.
        std::string whole;
        for (std::string_view piece = pieces.nextPiece(); !piece.empty(); piece = pieces.nextPiece()) {
            whole.append(piece);
        }
        // The marks are added to the parsed characters and not to the text, so FindOvers below
        // still searches the text as it was read.
        sender::SendText sent = sender::ParseSendText(whole, fromSettings, speeds);
        sent.Characters = sender::MarkExercises(sent.Characters, marks);
        const sender::OnAir air{conditions, sender::FindOvers(whole)};
        sender::ExportResult result;
        {
            // The inner block ends before ReportExport, so the destructor has wiped the progress
            // line by the time an error message is printed. The text is already read in full here,
            // so no ReadingProgress is needed.
            AudioProgress shown(stderr, output);
            result = sender::ExportAudio(sent, shape, format, output, &shown, &air);
        }
        return ReportExport(result, input, pieces.error());
    }
    if (!conditions.isOff()) {
        // The stations are told apart by the overs, found in a reading of their own beside
        // the characters'.
        sender::FileText text(file.fd, common::kTextFileLimit, fromSettings, speeds);
        sender::ExportResult result;
        {
            AudioProgress shown(stderr, output);
            // The text is read while the export runs, so its error must be able to stop the
            // export. This object refers to both shown and text, which are declared before it and
            // so destroyed after it.
            ReadingProgress progress(shown, text.error());
            result = sender::ExportAudio(text, conditions, shape, format, output, &progress);
        }
        return ReportExport(result, input, text.error());
    }
    // The counting pass has used up its own reader, so sending takes a fresh chain over the same
    // descriptor. MarkedExercises is part of it even when no mark is on.
    sender::FilePieces bytes(file.fd, common::kTextFileLimit);
    sender::SendTextReader text(bytes, fromSettings, speeds);
    sender::MarkedExercises characters(text, marks);
    sender::ExportResult result;
    {
        AudioProgress shown(stderr, output);
        ReadingProgress progress(shown, bytes.error());
        // The characters come one after the other and do not tell their total in advance, so the
        // length found in the first pass goes along.
        result = sender::ExportAudio(characters, seconds, shape, format, output, &progress);
    }
    return ReportExport(result, input, bytes.error());
}

} // namespace

int RunAudio(const std::vector<std::string>& arguments) {
    GenerationOptions options;
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    std::optional<std::string> outputFolder;
    ClassOptions group;
    std::optional<sender::AudioFormat> format;
    AudioRequest request;
    // These names refer into the request, so a handler that captures one of them fills the request
    // itself.
    std::optional<sender::Speeds>& speeds = request.speeds;
    std::optional<int>&tone = request.tone, &rise = request.rise, &rate = request.rate, &volume = request.volume;
    bool help = false;

    // The handlers hold references to the locals above, so the parser is declared after them and
    // is destroyed first.
    OptionParser parser;
    // SIZE_MAX leaves the number of files practically unlimited; whether one file or several make
    // sense is decided after parsing, when the other options are known.
    parser.setArguments("FILE", SIZE_MAX, [&inputs](const std::string& value) {
        if (value.empty()) {
            return std::string("the file to send needs a name");
        }
        inputs.push_back(value);
        return std::string();
    });
    parser.addOption("--output", "OUT",
                     "the sound file to write (.wav, .flac, .ogg, .opus, .mp3; - for standard output)",
                     [&output](const std::string& value) {
                         if (value.empty()) {
                             return std::string("the sound file needs a name");
                         }
                         output = value;
                         return std::string();
                     });
    parser.addOption("--format", "FORMAT", "wav, flac, ogg, opus or mp3, in place of OUT's extension",
                     [&format](const std::string& value) {
                         // FormatForPath judges a name by its extension, so the value is put
                         // behind a made-up name: flac is tested as sound.flac. An unknown value
                         // leaves the format empty, which is what gives the error.
                         format = sender::FormatForPath("sound." + value);
                         return format ? std::string() : std::string("the format is wav, flac, ogg, opus or mp3");
                     });
    parser.addOption("--speed", "CHAR,CODE", "speeds for the whole text, in place of its speed lines",
                     [&speeds](const std::string& value) {
                         sender::Speeds parsed;
                         // The value is parsed into a local first, so that speeds is set only by a
                         // text without errors and otherwise still means "not given".
                         std::string error = sender::ParseSpeeds(value, parsed);
                         if (error.empty()) {
                             speeds = parsed;
                         }
                         return error;
                     });
    parser.addOption("--tone", "HZ", "tone frequency (default: Tone, 600)",
                     rangeOption(tone, sender::kLowestTone, sender::kHighestTone, "the tone", "Hz"));
    parser.addOption("--rise", "MS", "rise and fall time of each element (default: RiseTime, 5)",
                     rangeOption(rise, sender::kShortestRise, sender::kLongestRise, "the rise time", "ms"));
    parser.addOption("--rate", "HZ", "sample rate (default: SampleRate, 44100; Opus is written at 48000)",
                     rangeOption(rate, sender::kLowestRate, sender::kHighestRate, "the sample rate", "Hz"));
    parser.addOption("--volume", "PERCENT", "volume (default: Volume, 80)",
                     rangeOption(volume, 0, sender::kHighestVolume, "the volume", "%"));
    parser.addFlag("--number-exercises", "send each exercise's number before it (an exercise ends at an empty line)",
                   [&request] { request.numbered = true; });
    parser.addFlag("--exercise-sign", "send BT after each exercise but the last", [&request] { request.sign = true; });
    parser.addOption("--exercise-pause", "SECONDS", "silence between two exercises (default: ExercisePause, 0)",
                     rangeOption(request.pause, 0, sender::kLongestExercisePause, "the exercise pause", "s"));
    parser.addOption("--output-folder", "DIR",
                     "several files: each sound file in DIR, named after its text (A.QST as A.wav)",
                     [&outputFolder](const std::string& value) {
                         if (value.empty()) {
                             return std::string("the folder needs a name");
                         }
                         outputFolder = value;
                         return std::string();
                     });
    AddClassOptions(parser, group, "the audio of the student's file");
    request.band.addTo(parser);
    parser.addCommonOptions(options.settingsFile, help);

    if (const std::string error = parser.parse(arguments); !error.empty()) {
        PrintError(error + "\nTry 'taviq audio --help'.");
        return kUsageError;
    }
    // Help is looked at only after parsing has succeeded and before the checks on combinations, so
    // --help alone does not complain about a missing file.
    if (help) {
        printUsage(parser);
        return kWritten;
    }
    // One file also counts as several when a folder is given, since its sound is then named after
    // the text and --output has no place.
    const bool several = inputs.size() > 1 || outputFolder || group.roster;
    // Each test asks for an empty error first, so the first fault found is the one reported. A run
    // for a single file that passes them all has exactly one input and an output, which
    // inputs.front() and *output below rely on. An --output of - has no extension and therefore
    // needs --format.
    std::string error = ClassOptionsError(group);
    if (error.empty() && group.roster && !inputs.empty()) {
        error = "--students sends each student's file of the label's folder: name no file to send";
    } else if (error.empty() && inputs.empty() && !group.roster) {
        error = "name the file to send";
    } else if (error.empty() && several && output) {
        error = "several sound files are named after their texts: give --output-folder DIR, not --output";
    } else if (error.empty() && !several && !output) {
        error = "name the sound file to write with --output OUT";
    } else if (error.empty() && !several && !format && !sender::FormatForPath(*output)) {
        error = "--output: the name must end in .wav, .flac, .ogg, .opus or .mp3, or --format must say the format";
    }
    if (!error.empty()) {
        PrintError(error + "\nTry 'taviq audio --help'.");
        return kUsageError;
    }
    if (!format) {
        // For a single file the checks above have made sure that the name gives a format. Several
        // files have no output name, so they become WAV unless --format says otherwise.
        format = output ? sender::FormatForPath(*output) : sender::AudioFormat::Wav;
    }
    if (const std::string settingsError = ReadSettings(options, request.settings); !settingsError.empty()) {
        PrintError(settingsError);
        return kUsageError;
    }
    if (!several) {
        return SendFile(request, inputs.front(), *output, *format);
    }
    // Each text's sound beside it under its own name, one file after the other; a file that
    // cannot be sent is reported and the others are written all the same.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> jobs;
    if (group.roster) {
        const std::optional<course::Roster> roster = ReadRosterFile(*group.roster);
        const std::optional<std::filesystem::path> folder = ClassFolder(group, false);
        if (!roster || !folder) {
            return kUsageError;
        }
        for (const course::Student& student : roster->Students) {
            const std::filesystem::path text = StudentPath(*folder, student, ".QST");
            // The sound goes into the folder of the text, but its name is built from the student's
            // name and not taken from the text's path.
            jobs.emplace_back(text,
                              text.parent_path() / (course::StudentFileName(student.Name) + ExtensionOf(*format)));
        }
    } else {
        for (const std::string& input : inputs) {
            // Only the last extension is replaced: notes.v1.txt gives notes.v1.wav, and a name
            // without one gains it. A text that already ends in .wav would map to itself, which
            // SendFile refuses.
            jobs.emplace_back(input, std::filesystem::path(input).replace_extension(ExtensionOf(*format)));
        }
    }
    if (outputFolder) {
        std::error_code ec;
        // A folder that already exists is no error here, and missing parents are created too. The
        // error code keeps a failure from being thrown as an exception.
        std::filesystem::create_directories(*outputFolder, ec);
        if (ec) {
            PrintError("Could not create the folder " + *outputFolder + ": " + ec.message());
            return kUsageError;
        }
    }
    int status = kWritten;
    std::vector<std::filesystem::path> targets;
    for (const auto& [text, sound] : jobs) {
        // The comparison below needs the final path, so the folder and the letter case are settled
        // first. Names can also meet within one folder: A.QST and A.TXT both give A.wav.
        const std::filesystem::path target =
            common::FindFileAnyCase(outputFolder ? *outputFolder / sound.filename() : sound);
        // Two texts of one name from two folders would give one sound file: the second is not sent.
        if (std::find(targets.begin(), targets.end(), target) != targets.end()) {
            PrintError(text.string() + ": not sent, as its sound file " + target.string() +
                       " is that of a text before it");
            status = std::max(status, kNotWritten);
            continue;
        }
        // The name is taken before the sending, so a later text of the same name is left out even
        // if this one fails.
        targets.push_back(target);
        // The higher status is kept, so one unreadable text still decides the exit status when the
        // files after it are written.
        status = std::max(status, SendFile(request, text.string(), target.string(), *format));
    }
    return status;
}

} // namespace taviq::cli
