// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/listen_window.h"

#include "listen/audio_output.h"
#include "listen/conditions_section.h"
#include "listen/exercise_row.h"
#include "listen/export_job.h"
#include "listen/sender_source.h"
#include "listen/shown_text.h"
#include "sender/audio_export.h"
#include "sender/send_notes.h"
#include "shell/dialog_buttons.h"
#include "shell/dialog_sizes.h"
#include "shell/message_box.h"
#include "textfiles/file_dialog.h"
#include "textfiles/replace_question.h"

#include <QAudioFormat>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>
#include <random>

namespace taviq::listen {

namespace {

// Plays a text as Morse sound, follows the place in it, and exports the same sound to a file. The
// bytes are parsed into characters, from which rebuild() makes a timeline and a renderer, plus a
// band renderer while band conditions are on; m_source feeds the output from the one in use.
// Controls change the running renderer or call rebuild(). A timer compares what the output has
// played with the sound's end. m_state is what the user asked for and m_outputRunning whether the
// output still pulls; they differ while a paused sound falls away.
constexpr int kTickMilliseconds = 40;
constexpr const char* kFormats[] = {".mp3", ".wav", ".flac", ".ogg", ".opus"};
constexpr const char* kFormatNames[] = {"MP3", "WAV", "FLAC", "Ogg Vorbis", "Opus"};

// The windows by key. A QPointer turns null when its window is destroyed, so an entry left behind
// reads as no window.
QHash<QString, QPointer<ListenWindow>>& openWindows() {
    static QHash<QString, QPointer<ListenWindow>> windows;
    return windows;
}

// The position slider counts whole seconds: an int holds 68 years of them, where it holds
// only 596 hours of milliseconds.
int toSliderSeconds(std::int64_t samples, int rate) {
    // Rounds down and cuts to the int range before the cast. rebuild() adds a second less one
    // sample for the slider's end, so a sound of 10.2 seconds gets a range up to 11.
    return static_cast<int>(std::min<std::int64_t>(samples / rate, std::numeric_limits<int>::max()));
}

} // namespace

// Minutes are not folded into hours: 65 seconds give "1:05" and 3700 give "61:40". The part of a
// second is dropped, and sampleRate must not be 0.
QString FormatTime(std::int64_t samples, int sampleRate) {
    const std::int64_t seconds = samples / sampleRate;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

ListenWindow* ListenWindow::open(QWidget* owner, settings::SettingsStore& settings, const QString& title,
                                 const QString& key, const QByteArray& text, qsizetype startOffset) {
    // The lookup adds a null entry for a new key, which the window then fills. The reference
    // points into the hash, so constructing a window must not add or remove entries. For a window
    // already open, title, text and offset are ignored.
    QPointer<ListenWindow>& window = openWindows()[key];
    if (!window) {
        window = new ListenWindow(owner, settings, title, key, text, startOffset);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void ListenWindow::closeFor(const QString& key) {
    // The entry goes before the window closes. Deletion after a close waits for the event loop, so
    // open() with the same key would otherwise find the closing window and raise it.
    if (QPointer<ListenWindow> window = openWindows().take(key)) {
        window->close();
    }
}

// The seed is drawn once for the window, so each rebuild and the export get the same one. The
// steps below depend on their order: the parse gives the speeds the boxes start with, the layout
// makes the controls rebuild() reads, and seeking needs the timeline rebuild() makes.
ListenWindow::ListenWindow(QWidget* owner, settings::SettingsStore& settings, const QString& title, const QString& key,
                           const QByteArray& text, qsizetype startOffset)
    : help::HelpDialog(owner, QStringLiteral("ListenWindow"), help::HcListenWindow), m_settings(settings), m_key(key),
      m_bytes(text), m_overs(sender::FindOvers(m_bytes.toStdString())), m_seed(std::random_device()()),
      m_source(std::make_unique<SenderSource>()), m_output(CreateAudioOutput()) {
    setWindowModality(Qt::NonModal);
    shell::LetDialogResize(this); // a window of its own, whose text view takes what room it gets
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Listen - %1").arg(title));

    const settings::ProgramSettings& values = m_settings.settings();
    m_text = sender::ParseSendText(m_bytes.toStdString(), {values.CharacterSpeed.Position, values.CodeSpeed.Position});
    // The speed of the first character, which may differ from the settings when the text sets its
    // own. A text with nothing to send falls back on the settings.
    m_fileSpeeds = m_text.Characters.empty() ? sender::Speeds{values.CharacterSpeed.Position, values.CodeSpeed.Position}
                                             : m_text.Characters.front().Speed;
    buildLayout(title);
    rebuild();

    // Start from the first character at or after the offset.
    for (std::size_t i = 0; i < m_text.Characters.size(); ++i) {
        // With characters at offsets 8, 9 and 12, a start of 10 begins at the one at 12. If none
        // lies that far, the position stays at 0.
        if (static_cast<qsizetype>(m_text.Characters[i].Offset) >= startOffset) {
            // Offset 0 leaves the position at sample 0 instead of at the first character's own
            // start.
            if (startOffset > 0) {
                seek(characterStart(i));
            }
            break;
        }
    }
    showPosition();
}

ListenWindow::~ListenWindow() {
    // An export still running is cancelled and waited for first. Then the output is stopped,
    // before the source and renderers it pulls from are destroyed with the members.
    m_export.reset();
    m_output->stop();
    // After closeFor() the key may already belong to a newer window, whose entry must stay.
    if (openWindows().value(m_key) == this) {
        openWindows().remove(m_key);
    }
}

// The window from top to bottom: the file's name, the sound, the band conditions, the
// transport, the text, the message and the commands on the whole text. Each part is built on
// its own, its controls in the order they show, which is the order Tab walks them.
void ListenWindow::buildLayout(const QString& title) {
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(title, this);
    name->setObjectName(QStringLiteral("fileName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    layout->addLayout(buildSoundSection());
    m_conditions = new ConditionsSection(this);
    // Loading emits changed(), which reaches nobody yet because connectControls() comes later.
    m_conditions->loadFrom(m_settings.settings());
    layout->addWidget(m_conditions);
    layout->addLayout(buildTransport());
    buildTextView(*layout);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    layout->addStretch(); // what the text view does not take: the rows stay together
    layout->addLayout(buildCommandRow());
    connectControls();
    // Needs the message label, the volume and the transport buttons, so it follows all the
    // building.
    showNotes();
}

// Speeds for this listening, then the tone and the volume of the sound settings.
QFormLayout* ListenWindow::buildSoundSection() {
    auto spin = [this](const char* objectName, int low, int high, int value, const char* suffix) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(objectName));
        // The range goes before the value: a new spin box reaches no further than 99, which would
        // cut a tone of 600 Hz.
        box->setRange(low, high);
        box->setValue(value);
        box->setSuffix(QString::fromLatin1(suffix));
        return box;
    };
    const settings::ProgramSettings& values = m_settings.settings();
    // Both speed boxes start at the text's opening speeds; rebuild() takes a difference from these
    // as the user's own choice.
    m_characterSpeed =
        spin("characterSpeed", sender::kLowestSpeed, sender::kHighestSpeed, m_fileSpeeds.Character, " wpm");
    m_codeSpeed = spin("codeSpeed", sender::kLowestSpeed, sender::kHighestSpeed, m_fileSpeeds.Code, " wpm");
    m_tone = spin("tone", sender::kLowestTone, sender::kHighestTone, values.Tone, " Hz");
    m_tone->setSingleStep(10);
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("volume"));
    m_volume->setRange(0, sender::kHighestVolume);
    m_volume->setValue(values.Volume);
    m_volumeText = new QLabel(QStringLiteral("%1 %").arg(m_volume->value()), this);
    // Room for the widest text, so that the slider keeps its length as the number gains or loses
    // digits.
    m_volumeText->setMinimumWidth(m_volumeText->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));

    auto labelFor = [this](const char* text, QWidget* buddy) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(buddy);
        return label;
    };
    auto* section = new QFormLayout;
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(m_characterSpeed);
    speeds->addWidget(labelFor("&Overall:", m_codeSpeed));
    speeds->addWidget(m_codeSpeed);
    speeds->addStretch();
    section->addRow(labelFor("&Character speed:", m_characterSpeed), speeds);
    auto* toneRow = new QHBoxLayout;
    toneRow->addWidget(m_tone);
    toneRow->addWidget(labelFor("&Volume:", m_volume));
    toneRow->addWidget(m_volume, 1);
    toneRow->addWidget(m_volumeText);
    section->addRow(labelFor("&Tone:", m_tone), toneRow);
    m_exercises = new ExerciseRow(this);
    m_exercises->setObjectName(QStringLiteral("exercises"));
    m_exercises->loadFrom(values);
    section->addRow(labelFor("Exercises:", m_exercises->first()), m_exercises);
    return section;
}

QHBoxLayout* ListenWindow::buildTransport() {
    m_playButton = new QPushButton(QStringLiteral("&Play"), this);
    m_playButton->setObjectName(QStringLiteral("play"));
    shell::SetGlyph(m_playButton, QStyle::SP_MediaPlay);
    m_stopButton = new QPushButton(QStringLiteral("&Stop"), this);
    m_stopButton->setObjectName(QStringLiteral("stop"));
    shell::SetGlyph(m_stopButton, QStyle::SP_MediaStop);
    // Its range is set in rebuild(), once the length of the sound is known.
    m_positionSlider = new QSlider(Qt::Horizontal, this);
    m_positionSlider->setObjectName(QStringLiteral("position"));
    m_positionSlider->setSingleStep(1);
    m_positionSlider->setPageStep(10);
    // Its value is in seconds; the time it stands at is read as its description.
    m_positionSlider->setAccessibleName(QStringLiteral("Position"));
    m_timeText = new QLabel(this);
    m_timeText->setObjectName(QStringLiteral("time"));
    auto* transport = new QHBoxLayout;
    transport->addWidget(m_playButton);
    transport->addWidget(m_stopButton);
    transport->addWidget(m_positionSlider, 1);
    transport->addWidget(m_timeText);
    return transport;
}

void ListenWindow::buildTextView(QVBoxLayout& layout) {
    m_showText = new QCheckBox(QStringLiteral("Show te&xt"), this);
    m_showText->setObjectName(QStringLiteral("showText"));
    layout.addWidget(m_showText);
    m_textView = new QPlainTextEdit(this);
    m_textView->setObjectName(QStringLiteral("text"));
    m_textView->setReadOnly(true);
    // Besides the text to show, this keeps the table from byte offsets to cursor positions that
    // markCharacter() needs.
    m_shown = ShowText(m_bytes);
    m_textView->setPlainText(m_shown.Text);
    m_textView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The program's files keep to 80 columns: the whole width shows, lines as in the file.
    m_textView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Measured with the fixed font set above; before setFont() the width would be that of another
    // font.
    m_textView->setMinimumSize(m_textView->fontMetrics().horizontalAdvance(QString(82, QLatin1Char('M'))), 160);
    m_textView->hide();
    layout.addWidget(m_textView, 1);
}

// Commands on the whole text; those that other parts of the program add come after Export.
QHBoxLayout* ListenWindow::buildCommandRow() {
    m_exportButton = new QPushButton(QStringLiteral("&Export audio..."), this);
    m_exportButton->setObjectName(QStringLiteral("export"));
    shell::SetGlyph(m_exportButton, QStyle::SP_DialogSaveButton);
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("format"));
    m_format->setAccessibleName(QStringLiteral("Export format"));
    // The two arrays run in parallel and must keep the same order and length. The first item reads
    // "MP3 (*.mp3)" and carries ".mp3" as its data, which exportAudio() adds to the name it
    // offers.
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        m_format->addItem(QStringLiteral("%1 (*%2)").arg(QLatin1String(kFormatNames[i]), QLatin1String(kFormats[i])),
                          QLatin1String(kFormats[i]));
    }
    auto* row = new QHBoxLayout;
    row->addWidget(m_exportButton);
    row->addWidget(m_format);
    m_addedCommands = new QHBoxLayout;
    row->addLayout(m_addedCommands);
    row->addStretch();
    m_closeButton = new QPushButton(QStringLiteral("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("close"));
    shell::SetGlyph(m_closeButton, QStyle::SP_DialogCloseButton);
    row->addWidget(m_closeButton);
    m_helpButton = createHelpButton();
    shell::SetGlyph(m_helpButton, QStyle::SP_DialogHelpButton);
    row->addWidget(m_helpButton);
    return row;
}

// Takes the button over and links it into the Tab order between the last command and Close. A
// first button follows the format box, a second follows the first.
void ListenWindow::addCommandButton(QPushButton* button) {
    button->setParent(this);
    // Looked up before the button is added, or the last item would be the button itself.
    QWidget* before = m_addedCommands->count() > 0 ? m_addedCommands->itemAt(m_addedCommands->count() - 1)->widget()
                                                   : static_cast<QWidget*>(m_format);
    m_addedCommands->addWidget(button);
    setTabOrder(before, button);
    setTabOrder(button, m_closeButton);
    // A child given to a window that is already visible stays hidden until it is shown.
    button->show();
}

void ListenWindow::connectControls() {
    m_ticker = new QTimer(this);
    m_ticker->setInterval(kTickMilliseconds);
    connect(m_ticker, &QTimer::timeout, this, &ListenWindow::tick);
    connect(m_playButton, &QPushButton::clicked, this, [this] { m_state == State::Playing ? pause() : play(); });
    connect(m_stopButton, &QPushButton::clicked, this, &ListenWindow::stop);
    // actionTriggered() comes from the user's steps, not from the setValue() in showPosition(), so
    // the ticks do not seek. It arrives before value() is updated, hence sliderPosition(). The
    // steps of a drag are passed over, and the release seeks once.
    connect(m_positionSlider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove) {
            // Multiplied in 64 bits: 100000 seconds at 48000 samples a second make 4.8 billion,
            // too many for an int.
            seek(m_positionSlider->sliderPosition() * std::int64_t(sampleRate()));
        }
    });
    connect(m_positionSlider, &QSlider::sliderReleased, this,
            [this] { seek(m_positionSlider->sliderPosition() * std::int64_t(sampleRate())); });
    connect(m_showText, &QCheckBox::toggled, this, [this](bool on) {
        m_textView->setVisible(on);
        // markCharacter() does nothing while the text is hidden, so the mark may be out of date. A
        // value that no character has makes the next call draw it afresh.
        m_markedCharacter = -2;
        markCharacter(position());
        adjustSize();
    });
    connect(m_characterSpeed, &QSpinBox::valueChanged, this, &ListenWindow::speedsChanged);
    connect(m_codeSpeed, &QSpinBox::valueChanged, this, &ListenWindow::speedsChanged);
    connect(m_tone, &QSpinBox::valueChanged, this, &ListenWindow::soundChanged);
    connect(m_volume, &QSlider::valueChanged, this, &ListenWindow::soundChanged);
    connect(m_conditions, &ConditionsSection::changed, this, &ListenWindow::conditionsChanged);
    connect(m_exercises, &ExerciseRow::changed, this, &ListenWindow::exercisesChanged);
    connect(m_exportButton, &QPushButton::clicked, this, &ListenWindow::exportAudio);
    connect(m_closeButton, &QPushButton::clicked, this, &ListenWindow::close);
}

// What the window tells about the text and the output, worded as `taviq audio` words it.
void ListenWindow::showNotes() {
    QStringList notes;
    if (const QString reason = m_output->unavailableReason(); !reason.isEmpty()) {
        notes << reason;
        // Without an output playing is off, while Export stays enabled.
        m_playButton->setEnabled(false);
        m_stopButton->setEnabled(false);
    }
    // The note must not be empty, as its first letter is changed in place; both callers test for
    // that.
    const auto sentence = [](const std::string& note) {
        QString text = QString::fromStdString(note);
        text[0] = text[0].toUpper();
        return text;
    };
    for (const sender::SpeedLineError& error : m_text.Errors) {
        notes << QStringLiteral("Line %1: %2.")
                     .arg(error.LineNumber)
                     .arg(QString::fromStdString(sender::SkippedLineNote(error)));
    }
    if (const std::string note = sender::NotSentNote(m_text.Unsendable); !note.empty()) {
        notes << sentence(note);
    }
    // Judged by the volume the window opens with. An export asks again with the volume of that
    // moment.
    if (const std::string note = sender::NothingToSendNote(!m_text.Characters.empty(), m_volume->value());
        !note.empty()) {
        notes << sentence(note) + QLatin1Char('.');
    }
    m_message->setText(notes.join(QLatin1Char('\n')));
    m_message->setVisible(!notes.isEmpty());
}

// Adding half a million before the division rounds to the nearest sample: 22 microseconds at 44100
// give 1, where plain division gives 0. A count left one short of the sound's end would keep
// tick() waiting for it.
std::int64_t ListenWindow::heardStreamSamples() const {
    return (m_output->processedUSecs() * sampleRate() + 500000) / 1000000;
}

// While playing, the place follows what the output has played, which lags behind what has been
// rendered by the output's buffer. Otherwise it is the held position, also while the fall after a
// pause is still sounding.
std::int64_t ListenWindow::position() const {
    if (m_state != State::Playing || !m_outputRunning) {
        return m_heldPosition;
    }
    return std::min(m_source->textPosition(heardStreamSamples()), totalSamples());
}

sender::ToneShape ListenWindow::toneShape() const {
    const settings::ProgramSettings& values = m_settings.settings();
    return {m_tone->value(), values.RiseTime, values.SampleRate, m_volume->value()};
}

// m_renderer exists beside the band renderer and supplies the rise length for both cases. The
// result describes the present renderers, so it has to be made again after a rebuild.
PlayedSound ListenWindow::playedSound() {
    return m_band ? PlayedSound(*m_band, m_renderer->riseSamples()) : PlayedSound(*m_renderer);
}

// Samples must be looked up in the sound that is being played, since the band renderer keeps
// character times of its own. characterStart() makes the same choice.
std::ptrdiff_t ListenWindow::characterAt(std::int64_t sample) const {
    return m_band ? m_band->characterAt(sample) : m_timeline->characterAt(sample);
}

std::int64_t ListenWindow::characterStart(std::size_t character) const {
    return m_band ? m_band->characterStart(character) : m_timeline->characterStart(character);
}

// A new timeline for new speeds, or a new sound when band conditions are turned on or off;
// the character being sent stays where it is, and what is playing goes on there.
void ListenWindow::rebuild() {
    // Read before the old timeline is moved away. The place is kept as a character index because
    // the same sample falls elsewhere in the text at another speed. The first call has no timeline
    // and starts at 0.
    const std::ptrdiff_t character = m_timeline ? characterAt(position()) : -1;
    const settings::ProgramSettings& values = m_settings.settings();
    // Speeds that differ from the text's opening ones are passed as fixed speeds as well. Setting
    // both boxes back to the opening values returns to the parse without them.
    if (m_characterSpeed->value() != m_fileSpeeds.Character || m_codeSpeed->value() != m_fileSpeeds.Code) {
        const sender::Speeds fixed{m_characterSpeed->value(), m_codeSpeed->value()};
        m_text = sender::ParseSendText(m_bytes.toStdString(), fixed, fixed);
    } else {
        m_text =
            sender::ParseSendText(m_bytes.toStdString(), {values.CharacterSpeed.Position, values.CodeSpeed.Position});
    }
    m_text.Characters = sender::MarkExercises(m_text.Characters, m_exercises->marks());
    // The old sound is read no more once the stream has moved to the new one.
    std::unique_ptr<sender::MorseTimeline> oldTimeline = std::move(m_timeline);
    // Locals are destroyed in reverse order, so the old renderer goes before the timeline it was
    // made from.
    std::unique_ptr<sender::ToneRenderer> oldRenderer = std::move(m_renderer);
    std::unique_ptr<sender::BandRenderer> oldBand = std::move(m_band);
    m_timeline = std::make_unique<sender::MorseTimeline>(m_text, values.SampleRate);
    m_renderer = std::make_unique<sender::ToneRenderer>(*m_timeline, toneShape());
    // With the conditions off m_band stays null, which is how the other methods know that the
    // clean sound is playing.
    if (const sender::BandConditions conditions = m_conditions->conditions(m_seed); !conditions.isOff()) {
        m_band = std::make_unique<sender::BandRenderer>(m_text, m_overs, toneShape(), conditions);
    }
    m_heldPosition = character >= 0 ? characterStart(std::size_t(character)) : 0;
    if (m_state == State::Playing && m_outputRunning) {
        m_source->moveTo(playedSound(), m_heldPosition);
    }
    // Its end stands at or past the end of the sound, so that End plays nothing more.
    m_positionSlider->setRange(0, toSliderSeconds(totalSamples() + sampleRate() - 1, sampleRate()));
    showPosition();
}

void ListenWindow::startOutput() {
    // The source is made ready first, because the output may pull samples as soon as it is
    // started.
    m_source->begin(playedSound(), m_heldPosition);
    QAudioFormat format;
    format.setSampleRate(sampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_outputRunning = m_output->start(m_source.get(), format);
    // The held position is kept, and play() sees m_outputRunning still false and leaves the button
    // and timer alone.
    if (!m_outputRunning) {
        m_state = State::Stopped;
        m_message->setText(QStringLiteral("The sound output cannot play this sound. You can still export the audio."));
        m_message->show();
    }
}

void ListenWindow::play() {
    if (!m_output->unavailableReason().isEmpty() || m_state == State::Playing) {
        return;
    }
    // After the end has been reached, Play begins again from the start.
    if (m_heldPosition >= totalSamples()) {
        m_heldPosition = 0;
    }
    if (m_outputRunning) {
        m_source->moveTo(playedSound(), m_heldPosition); // still playing out the last fall
    } else {
        startOutput();
        // A failed start must return here, or the button would say Pause with nothing playing.
        if (!m_outputRunning) {
            return;
        }
    }
    m_state = State::Playing;
    m_playButton->setText(QStringLiteral("&Pause"));
    shell::SetGlyph(m_playButton, QStyle::SP_MediaPause);
    m_ticker->start();
}

// The sound falls away as a keyed element ends; the output stops once it has played that.
void ListenWindow::endSound(std::int64_t heldPosition) {
    // This tests m_state as it was, so pause() and stop() set the new state after the call. Set
    // earlier, the fall would not begin and the sound would go on.
    if (m_state == State::Playing && m_outputRunning) {
        m_source->fadeOut();
    }
    m_heldPosition = heldPosition;
    m_playButton->setText(QStringLiteral("&Play"));
    shell::SetGlyph(m_playButton, QStyle::SP_MediaPlay);
    // The state is still Playing here, so this notes how far the text has been heard; the callers
    // show the position once more when the state has changed.
    showPosition();
}

void ListenWindow::pause() {
    if (m_state != State::Playing) {
        return;
    }
    // Playing on starts where the fall began: nothing is left out.
    const std::int64_t where = m_outputRunning
                                   ? std::min(m_band ? m_band->position() : m_renderer->position(), totalSamples())
                                   : m_heldPosition;
    // The place was taken from the renderer, which is ahead of what is heard, and before
    // endSound() starts the fall.
    endSound(where);
    m_state = State::Paused;
    showPosition();
}

// Works from any state. The output is not cut off here: tick() stops it once the fall has been
// played.
void ListenWindow::stop() {
    endSound(0);
    m_state = State::Stopped;
    showPosition();
}

// A sample before the start or past the end is brought to the nearest end. When nothing plays, the
// held position alone moves, and play() begins there.
void ListenWindow::seek(std::int64_t sample) {
    m_heldPosition = std::clamp<std::int64_t>(sample, 0, totalSamples());
    if (m_state == State::Playing && m_outputRunning) {
        m_source->moveTo(playedSound(), m_heldPosition);
    }
    showPosition();
}

// Each tick: the position shown, and the end of the sound once the output has played it.
void ListenWindow::tick() {
    // soundEnd() is negative as long as the stream has no end yet. The end may be that of the text
    // or that of a fall; the state tells which.
    if (m_outputRunning && m_source->soundEnd() >= 0 && heardStreamSamples() >= m_source->soundEnd()) {
        m_output->stop();
        m_outputRunning = false;
        if (m_state == State::Playing) { // the end of the text
            m_state = State::Stopped;
            m_heldPosition = totalSamples();
            // The whole text counts as heard, with the blanks and line ends after its last
            // character.
            m_playedEnd = m_bytes.size();
            m_playButton->setText(QStringLiteral("&Play"));
            shell::SetGlyph(m_playButton, QStyle::SP_MediaPlay);
        }
    }
    if (!m_outputRunning) {
        // The timer outlives a pause or stop until the output has ended, for this method is what
        // stops the output.
        m_ticker->stop();
    }
    showPosition();
}

void ListenWindow::showPosition() {
    const std::int64_t now = position();
    // Kept as an offset in the text, which stays where it is when the speeds or marks change.
    if (const std::ptrdiff_t heard = characterAt(now); heard >= 0 && m_state == State::Playing) {
        const auto next = static_cast<std::size_t>(heard) + 1;
        // Heard text reaches up to the next character, so the blanks between count too. With
        // characters at offsets 0, 1 and 3, hearing the second gives 3. For the last character it
        // is the size of the text.
        const qsizetype end =
            next == m_text.Characters.size() ? m_bytes.size() : static_cast<qsizetype>(m_text.Characters[next].Offset);
        // Grows and does not shrink, so seeking back leaves the part already heard as it was.
        m_playedEnd = std::max(m_playedEnd, end);
    }
    // While the user drags the handle it is left alone, or each tick would pull it back to the
    // playing position.
    if (!m_positionSlider->isSliderDown()) {
        m_positionSlider->setValue(toSliderSeconds(now, sampleRate()));
    }
    m_timeText->setText(FormatTime(now, sampleRate()) + QStringLiteral(" / ") +
                        FormatTime(totalSamples(), sampleRate()));
    const QString spoken =
        QStringLiteral("%1 of %2").arg(FormatTime(now, sampleRate()), FormatTime(totalSamples(), sampleRate()));
    // Ticks come 25 times a second but the text changes once a second at normal play; the test
    // spares screen readers the repeats.
    if (m_positionSlider->accessibleDescription() != spoken) {
        m_positionSlider->setAccessibleDescription(spoken);
    }
    markCharacter(now);
}

void ListenWindow::markCharacter(std::int64_t sample) {
    if (!m_showText->isChecked()) {
        return;
    }
    const std::ptrdiff_t character = characterAt(sample);
    // Several ticks fall within one character, and redrawing the mark for each would also keep
    // scrolling the view back against the user.
    if (character == m_markedCharacter) {
        return;
    }
    m_markedCharacter = character;
    QList<QTextEdit::ExtraSelection> marks;
    if (character >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_textView->document());
        // A character's offset counts bytes of the original text, while the cursor counts
        // characters of the document, so the table from ShowText() translates.
        mark.cursor.setPosition(m_shown.Positions.at(m_text.Characters[std::size_t(character)].Offset));
        mark.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        mark.format.setBackground(palette().highlight());
        mark.format.setForeground(palette().highlightedText());
        marks << mark;
        // A cursor without a selection moves the view along; with one, the selection would be
        // drawn as well as the mark.
        QTextCursor visible = mark.cursor;
        visible.clearSelection();
        m_textView->setTextCursor(visible);
        m_textView->ensureCursorVisible();
    }
    // Outside any character the list is empty, which removes the old mark.
    m_textView->setExtraSelections(marks);
}

void ListenWindow::speedsChanged() {
    // The overall speed may not exceed the character speed. With 20 and 25 wpm the overall speed
    // is set to 20, which calls this method again; that inner call rebuilds, and the return avoids
    // a second rebuild.
    if (m_codeSpeed->value() > m_characterSpeed->value()) {
        m_codeSpeed->setValue(m_characterSpeed->value()); // calls back here
        return;
    }
    rebuild();
}

// The volume applies at once, the tone from the next dot or dash; what plays goes on.
void ListenWindow::soundChanged() {
    settings::ProgramSettings& values = m_settings.settings();
    m_volumeText->setText(QStringLiteral("%1 %").arg(m_volume->value()));
    // The settings are marked as changed only when a value differs, since this also runs when a
    // control is set to what they already hold.
    if (values.Tone != m_tone->value() || values.Volume != m_volume->value()) {
        values.Tone = m_tone->value();
        values.Volume = m_volume->value();
        m_settings.setChanged();
    }
    if (m_band) {
        m_band->setConditions(toneShape(), m_conditions->conditions(m_seed)); // from the next element
        return;
    }
    // The clean renderer is altered in place, so no rebuild is needed. Under band conditions it is
    // left as it is, because turning them off makes a new one with the current tone and volume.
    m_renderer->setVolume(m_volume->value());
    m_renderer->setFrequency(m_tone->value());
}

// Kept in the settings; the sound made anew from the character being sent.
void ListenWindow::exercisesChanged() {
    settings::ProgramSettings& values = m_settings.settings();
    // Changes are made in a copy and compared as a whole record, so that a signal without a real
    // difference does not mark the settings as changed.
    settings::ProgramSettings changed = values;
    m_exercises->storeTo(changed);
    if (changed != values) {
        values = changed;
        m_settings.setChanged();
    }
    // Marks alter the list of characters itself, so the timeline has to be made again.
    rebuild();
}

// Kept in the settings; heard from the next element while the conditions stay on, the sound
// made anew (from the character being sent) when they are turned on or off.
void ListenWindow::conditionsChanged() {
    settings::ProgramSettings& values = m_settings.settings();
    settings::ProgramSettings changed = values;
    m_conditions->storeTo(changed);
    if (changed != values) {
        values = changed;
        m_settings.setChanged();
    }
    if (!m_timeline) {
        return; // still building the window
    }
    const sender::BandConditions conditions = m_conditions->conditions(m_seed);
    // Applies when the conditions were on and stay on. Any other case, including a detail changed
    // while all is off, goes through rebuild().
    if (m_band && !conditions.isOff()) {
        m_band->setConditions(toneShape(), conditions);
        return;
    }
    rebuild();
}

// Returns true when there is nothing to hear, after telling the user why; the caller then stops.
bool ListenWindow::refuseSilentExport() {
    const std::string note = sender::NothingToSendNote(!m_text.Characters.empty(), m_volume->value());
    if (note.empty()) {
        return false;
    }
    QString text = QString::fromStdString(note);
    text[0] = text[0].toUpper();
    shell::ShowMessageBox(this, text + QLatin1Char('.'), QStringLiteral("Export Audio"),
                          shell::MbOk | shell::MbIconExclamation);
    return true;
}

void ListenWindow::exportAudio() {
    // Asked before the file dialog, so that nobody chooses a name in vain. exportTo() asks again
    // for callers that bring their own path.
    if (refuseSilentExport()) {
        return;
    }
    const QString extension = m_format->currentData().toString();
    // For a window on a file the key is its path, so "/texts/drill.qst" with MP3 chosen offers
    // "drill.mp3".
    QString start = m_exportName.isEmpty() ? QFileInfo(m_key).completeBaseName() : m_exportName;
    if (start.isEmpty()) {
        start = QStringLiteral("listen");
    }
    const std::optional<QString> path = textfiles::FileNameDialog::getFileName(
        this, textfiles::FileDialogForm::Save, QStringLiteral("Export Audio"), help::HcListenWindow, start + extension);
    if (path && textfiles::MayReplace(this, *path, QStringLiteral("Export Audio"))) {
        exportTo(*path);
    }
}

void ListenWindow::exportTo(const QString& path) {
    // m_export is set for as long as an export runs, so a second one is refused without a message.
    if (m_export || refuseSilentExport()) {
        return;
    }
    // The extension in the final name decides, even if the format box shows another.
    const std::optional<sender::AudioFormat> format = sender::FormatForPath(QFile::encodeName(path).toStdString());
    if (!format) {
        shell::ShowMessageBox(this,
                              QStringLiteral("Give the file one of the extensions .mp3, .wav, .flac, .ogg or .opus; "
                                             "the extension chooses the format."),
                              QStringLiteral("Export Audio"), shell::MbOk | shell::MbIconExclamation);
        return;
    }
    // What is heard: the same conditions, from the same seed.
    m_export = std::make_unique<ExportJob>(m_text, toneShape(), *format, path,
                                           sender::OnAir{m_conditions->conditions(m_seed), m_overs});

    // Modal to this window only: nothing here changes the sound while it is written.
    auto* dialog = new QProgressDialog(QStringLiteral("Exporting %1...").arg(QFileInfo(path).fileName()),
                                       QStringLiteral("Cancel"), 0, 1000, this);
    dialog->setObjectName(QStringLiteral("exportProgress"));
    dialog->setWindowTitle(QStringLiteral("Export Audio"));
    dialog->setWindowModality(Qt::WindowModal);
    // By default the box would reset and hide on reaching 1000, before the result is in. With both
    // switched off it stays until finished() deletes it.
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(0);
    // A child of the dialog, so it stops when the dialog is deleted. Its handler uses m_export
    // unchecked, which is why the dialog and the export must go together.
    auto* poll = new QTimer(dialog);
    connect(poll, &QTimer::timeout, dialog, [this, dialog] { dialog->setValue(m_export->permille()); });
    connect(dialog, &QProgressDialog::canceled, m_export.get(), &ExportJob::cancel);
    connect(m_export.get(), &ExportJob::finished, this, [this, dialog](const sender::ExportResult& result) {
        // The path is copied first, as release() leaves m_export null. That also allows a new
        // export from here on.
        const QString written = m_export->path();
        m_export.release()->deleteLater(); // it is still in its signal
        delete dialog;
        exportFinished(result, written);
    });
    poll->start(100);
    dialog->show();
    // Started last, with its signals already connected.
    m_export->start();
}

void ListenWindow::exportFinished(const sender::ExportResult& result, const QString& path) {
    switch (result.status) {
    case sender::ExportResult::Written:
        m_message->setText(QStringLiteral("Written: %1").arg(path));
        m_message->show();
        break;
    case sender::ExportResult::Cancelled:
        break;
    case sender::ExportResult::Failed:
        shell::ShowMessageBox(this, QString::fromStdString(result.error), QStringLiteral("Export Audio"),
                              shell::MbOk | shell::MbIconStop);
        break;
    }
    // Sent for all three outcomes, and after a message box has been closed; true stands for a
    // written file, so cancelled and failed look alike to the receiver.
    emit exportEnded(result.status == sender::ExportResult::Written);
}

void ListenWindow::closeEvent(QCloseEvent* event) {
    // A close during an export cancels it; the export removes its temporary file first. The
    // window may live on a while after its close (until the event loop deletes it): its
    // progress box goes with the export, so nothing polls an export that is gone.
    m_export.reset();
    // Without an export no such child is found, and deleting null does nothing.
    delete findChild<QProgressDialog*>(QStringLiteral("exportProgress"));
    help::HelpDialog::closeEvent(event);
}

void ListenWindow::hideEvent(QHideEvent* event) {
    help::HelpDialog::hideEvent(event);
    // Minimizing can also bring a hide event, and the sound goes on then. Any other hiding,
    // closing included, stops it.
    if (!isMinimized()) {
        stop();
    }
}

} // namespace taviq::listen
