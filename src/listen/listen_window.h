// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Listen window: plays a text as Morse code and exports it as a sound file. One window
// per file, modeless, owned by the main window. Its speeds start as the text's speed line
// says and can be changed for this listening; tone and volume are the sound settings, kept
// in the settings file when changed here.

#include "help/help_dialog.h"
#include "listen/shown_text.h"
#include "sender/audio_export.h"
#include "sender/band_renderer.h"
#include "sender/morse_timeline.h"
#include "sender/send_text.h"
#include "sender/tone_renderer.h"
#include "settings/settings.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QVBoxLayout;

namespace taviq::listen {

class AudioOutput;
class ConditionsSection;
class ExerciseRow;
class ExportJob;
class PlayedSound;
class SenderSource;

class ListenWindow final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListenWindow)

public:
    // text: the bytes to send; key: what makes it this window's file (its path, or the editor
    // it came from); startOffset: the byte from which playing starts.
    ListenWindow(QWidget* owner, settings::SettingsStore& settings, const QString& title, const QString& key,
                 const QByteArray& text, qsizetype startOffset = 0);
    ~ListenWindow() override;

    // The open window for this key, raised, or a new one.
    static ListenWindow* open(QWidget* owner, settings::SettingsStore& settings, const QString& title,
                              const QString& key, const QByteArray& text, qsizetype startOffset = 0);

    // Closes the open window for this key, if there is one.
    static void closeFor(const QString& key);

    enum class State { Stopped, Playing, Paused };
    State state() const { return m_state; }
    // The sample being heard.
    std::int64_t position() const;
    std::int64_t totalSamples() const { return m_band ? m_band->totalSamples() : m_timeline->totalSamples(); }
    int sampleRate() const { return m_timeline->sampleRate(); }

    void play();
    void pause();
    void stop();
    void seek(std::int64_t sample);
    // Starts exporting to the file with the format its extension names, showing its progress
    // modal to this window; exportEnded() tells how it went (a failure is also told the user).
    void exportTo(const QString& path);
    bool isExporting() const { return m_export != nullptr; }

    // The place for commands that other parts of the program offer on the whole text (Copy,
    // for one): beside Export, in the order added.
    void addCommandButton(QPushButton* button);
    // The file the window plays, or its editor's key.
    QString key() const { return m_key; }
    // The bytes of the text as far as it has been played: up to the character after the last
    // one heard, or the whole text once its last was; 0 before any.
    qsizetype playedEnd() const { return m_playedEnd; }
    // The name Export suggests, without its extension.
    void setExportName(const QString& name) { m_exportName = name; }

signals:
    void exportEnded(bool written);

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout(const QString& title);
    QFormLayout* buildSoundSection();
    QHBoxLayout* buildTransport();
    void buildTextView(QVBoxLayout& layout);
    QHBoxLayout* buildCommandRow();
    void connectControls();
    void showNotes();
    void rebuild();
    std::int64_t heardStreamSamples() const;
    void startOutput();
    void endSound(std::int64_t heldPosition);
    void tick();
    void showPosition();
    void markCharacter(std::int64_t sample);
    void speedsChanged();
    void soundChanged();
    void conditionsChanged();
    void exercisesChanged();
    sender::ToneShape toneShape() const;
    // What plays: the clean sound or, under band conditions, the sound on the air.
    PlayedSound playedSound();
    std::ptrdiff_t characterAt(std::int64_t sample) const;
    std::int64_t characterStart(std::size_t character) const;
    void exportAudio();
    // Says so, in a box, when the text would be written as silence; the command line refuses it too.
    [[nodiscard]] bool refuseSilentExport();
    void exportFinished(const sender::ExportResult& result, const QString& path);

    settings::SettingsStore& m_settings;
    QString m_key;
    QString m_exportName;
    QByteArray m_bytes;
    ShownText m_shown;
    sender::Speeds m_fileSpeeds;
    sender::SendText m_text;
    std::unique_ptr<sender::MorseTimeline> m_timeline;
    std::unique_ptr<sender::ToneRenderer> m_renderer;
    // Under band conditions, the sound of the text on the air, keyed by its overs; the
    // window's seed makes the export what is heard.
    std::vector<sender::Over> m_overs;
    std::uint64_t m_seed;
    std::unique_ptr<sender::BandRenderer> m_band;
    std::unique_ptr<SenderSource> m_source;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<ExportJob> m_export;
    State m_state = State::Stopped;
    bool m_outputRunning = false;    // the output plays m_source's stream
    std::int64_t m_heldPosition = 0; // the position while not playing
    std::ptrdiff_t m_markedCharacter = -2;
    qsizetype m_playedEnd = 0;

    QSpinBox* m_characterSpeed = nullptr;
    QSpinBox* m_codeSpeed = nullptr;
    QSpinBox* m_tone = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_volumeText = nullptr;
    ExerciseRow* m_exercises = nullptr;
    QPushButton* m_playButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QSlider* m_positionSlider = nullptr;
    QLabel* m_timeText = nullptr;
    QCheckBox* m_showText = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QLabel* m_message = nullptr;
    ConditionsSection* m_conditions = nullptr;
    QPushButton* m_exportButton = nullptr;
    QComboBox* m_format = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QHBoxLayout* m_addedCommands = nullptr;
    QTimer* m_ticker = nullptr;
};

// "m:ss" of a number of samples at a rate.
QString FormatTime(std::int64_t samples, int sampleRate);

} // namespace taviq::listen
