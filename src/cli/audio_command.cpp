#include "cli/audio_command.h"

#include "cli/audio_progress.h"
#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/dos_text.h"
#include "sender/audio_export.h"
#include "sender/send_text.h"

#include <cstdio>
#include <optional>

namespace taviq::cli {

namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;

void printUsage(const OptionParser& parser) {
    std::printf("Usage: taviq audio FILE --output OUT [options]\n"
                "Writes the Morse audio of FILE (a QSO file, a code source or any text). The\n"
                "extension of OUT chooses the format: .wav, .flac, .ogg (Vorbis), .opus or .mp3.\n"
                "Speed lines @C,W in FILE set the speeds from there on; each other option falls\n"
                "back to the settings file, which is never changed.\n\nOptions:\n%s"
                "\nExit status: 0 when the file was written; 1 when it could not be written; 2 for\n"
                "a usage error or a file that cannot be read.\n",
                parser.helpText().c_str());
}

// A handler for a whole number within a range.
OptionParser::ValueHandler rangeOption(std::optional<int>& field, int low, int high, std::string what) {
    return [&field, low, high, what = std::move(what)](const std::string& value) {
        unsigned long long number = 0;
        if (!parseNumber(value, static_cast<unsigned long long>(high), number) ||
            number < static_cast<unsigned long long>(low)) {
            return what + " goes from " + std::to_string(low) + " to " + std::to_string(high);
        }
        field = static_cast<int>(number);
        return std::string();
    };
}

} // namespace

int RunAudio(const std::vector<std::string>& arguments) {
    GenerationOptions options;
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::optional<sender::Speeds> speeds;
    std::optional<int> tone, rise, rate, volume;
    bool help = false;

    OptionParser parser;
    parser.setArguments("FILE", 1, [&input](const std::string& value) {
        if (value.empty()) {
            return std::string("the file to send needs a name");
        }
        input = value;
        return std::string();
    });
    parser.addOption("--output", "OUT", "the sound file to write (.wav, .flac, .ogg, .opus, .mp3)",
                     [&output](const std::string& value) {
                         if (!sender::FormatForPath(value)) {
                             return std::string("the name must end in .wav, .flac, .ogg, .opus or .mp3");
                         }
                         output = value;
                         return std::string();
                     });
    parser.addOption("--speed", "CHAR,CODE", "speeds for the whole text, in place of its speed lines",
                     [&speeds](const std::string& value) {
                         sender::Speeds parsed;
                         std::string error = sender::ParseSpeeds(value, parsed);
                         if (error.empty()) {
                             speeds = parsed;
                         }
                         return error;
                     });
    parser.addOption("--tone", "HZ", "tone frequency (default: Tone, 600)",
                     rangeOption(tone, sender::kLowestTone, sender::kHighestTone, "the tone"));
    parser.addOption("--rise", "MS", "rise and fall time of each element (default: RiseTime, 5)",
                     rangeOption(rise, sender::kShortestRise, sender::kLongestRise, "the rise time"));
    parser.addOption("--rate", "HZ", "sample rate (default: SampleRate, 44100; Opus is written at 48000)",
                     rangeOption(rate, sender::kLowestRate, sender::kHighestRate, "the sample rate"));
    parser.addOption("--volume", "PERCENT", "volume (default: Volume, 80)",
                     rangeOption(volume, 0, sender::kHighestVolume, "the volume"));
    parser.addOption("--settings", "FILE", "settings file instead of $XDG_CONFIG_HOME/taviq/TAVIQ.INI",
                     [&options](const std::string& value) {
                         options.settingsFile = value;
                         return std::string();
                     });
    parser.addFlag("--help", "show this help", [&help] { help = true; });

    if (const std::string error = parser.parse(arguments); !error.empty()) {
        printError(error + "\nTry 'taviq audio --help'.");
        return kUsageError;
    }
    if (help) {
        printUsage(parser);
        return kWritten;
    }
    if (!input || !output) {
        printError(std::string(!input ? "name the file to send" : "name the sound file to write with --output OUT") +
                   "\nTry 'taviq audio --help'.");
        return kUsageError;
    }
    settings::ProgramSettings settings;
    if (const std::string error = readSettings(options, settings); !error.empty()) {
        printError(error);
        return kUsageError;
    }
    const std::optional<std::string> bytes = common::readFileBytes(*input);
    if (!bytes) {
        printError("Could not read " + *input);
        return kUsageError;
    }

    const sender::Speeds fromSettings{settings.CharacterSpeed.Position, settings.CodeSpeed.Position};
    const sender::SendText text = sender::ParseSendText(*bytes, fromSettings, speeds);
    for (const sender::SpeedLineError& error : text.Errors) {
        printError(*input + ":" + std::to_string(error.LineNumber) + ": " + error.Message + "; line skipped");
    }
    if (!text.Unsendable.empty()) {
        printError("not sent: " + sender::DescribeUnsendable(text.Unsendable));
    }
    const sender::ToneShape shape{tone.value_or(settings.Tone), rise.value_or(settings.RiseTime),
                                  rate.value_or(settings.SampleRate), volume.value_or(settings.Volume)};
    sender::ExportResult result;
    {
        AudioProgress progress(stderr, *output);
        result = sender::ExportAudio(text, shape, *sender::FormatForPath(*output), *output, &progress);
    }
    if (result.status != sender::ExportResult::Written) {
        printError(result.error);
        return kNotWritten;
    }
    return kWritten;
}

} // namespace taviq::cli
