#include "listen/listen_window.h"

#include "listen/audio_output.h"
#include "listen/conditions_section.h"
#include "listen/sender_source.h"
#include "sender/audio_export.h"
#include "shell/message_box.h"
#include "textfiles/file_dialog.h"

#include <QAudioFormat>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <random>

namespace taviq::listen {

namespace {

constexpr int kTickMilliseconds = 40;
constexpr const char* kFormats[] = {".mp3", ".wav", ".flac", ".ogg", ".opus"};
constexpr const char* kFormatNames[] = {"MP3", "WAV", "FLAC", "Ogg Vorbis", "Opus"};

QHash<QString, QPointer<ListenWindow>>& openWindows() {
    static QHash<QString, QPointer<ListenWindow>> windows;
    return windows;
}

std::int64_t toMilliseconds(std::int64_t samples, int rate) {
    return samples * 1000 / rate;
}

// Reports an export's progress to the window's thread and hears its Cancel.
class SharedProgress final : public sender::ExportProgress {
public:
    bool progress(std::int64_t done, std::int64_t total) override {
        permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
        return !cancelled;
    }
    std::atomic<int> permille{0};
    std::atomic<bool> cancelled{false};
};

} // namespace

QString FormatTime(std::int64_t samples, int sampleRate) {
    const std::int64_t seconds = samples / sampleRate;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

ListenWindow* ListenWindow::open(QWidget* owner, settings::SettingsStore& settings, const QString& title,
                                 const QString& key, const QByteArray& text, qsizetype startOffset) {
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
    if (QPointer<ListenWindow> window = openWindows().take(key)) {
        delete window.data();
    }
}

ListenWindow::ListenWindow(QWidget* owner, settings::SettingsStore& settings, const QString& title, const QString& key,
                           const QByteArray& text, qsizetype startOffset)
    : help::HelpDialog(owner, QStringLiteral("ListenWindow"), help::HcListenWindow), m_settings(settings), m_key(key),
      m_bytes(text), m_overs(sender::FindOvers(m_bytes.toStdString())), m_seed(std::random_device()()),
      m_output(CreateAudioOutput()) {
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Listen - %1").arg(title));

    const settings::ProgramSettings& values = m_settings.settings();
    m_text = sender::ParseSendText(m_bytes.toStdString(), {values.CharacterSpeed.Position, values.CodeSpeed.Position});
    m_fileSpeeds = m_text.Characters.empty() ? sender::Speeds{values.CharacterSpeed.Position, values.CodeSpeed.Position}
                                             : m_text.Characters.front().Speed;
    buildLayout(title);
    rebuild();
    connect(m_output.get(), &AudioOutput::finished, this, &ListenWindow::outputFinished);

    // Start from the first character at or after the offset.
    for (std::size_t i = 0; i < m_text.Characters.size(); ++i) {
        if (static_cast<qsizetype>(m_text.Characters[i].Offset) >= startOffset) {
            if (startOffset > 0) {
                seek(characterStart(i));
            }
            break;
        }
    }
    showPosition();
}

ListenWindow::~ListenWindow() {
    m_output->stop();
    if (openWindows().value(m_key) == this) {
        openWindows().remove(m_key);
    }
}

void ListenWindow::buildLayout(const QString& title) {
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(title, this);
    name->setObjectName(QStringLiteral("fileName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);

    auto spin = [this](const char* objectName, int low, int high, int value, const char* suffix) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(objectName));
        box->setRange(low, high);
        box->setValue(value);
        box->setSuffix(QString::fromLatin1(suffix));
        return box;
    };
    const settings::ProgramSettings& values = m_settings.settings();
    m_characterSpeed =
        spin("characterSpeed", sender::kLowestSpeed, sender::kHighestSpeed, m_fileSpeeds.Character, " wpm");
    m_codeSpeed = spin("codeSpeed", sender::kLowestSpeed, sender::kHighestSpeed, m_fileSpeeds.Code, " wpm");
    m_tone = spin("tone", sender::kLowestTone, sender::kHighestTone, values.Tone, " Hz");
    m_tone->setSingleStep(10);
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("volume"));
    m_volume->setRange(0, sender::kHighestVolume);
    m_volume->setValue(values.Volume);
    m_volumeText = new QLabel(this);
    m_volumeText->setMinimumWidth(m_volumeText->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));

    auto* sound = new QFormLayout;
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(m_characterSpeed);
    speeds->addWidget(new QLabel(QStringLiteral("&Overall:"), this));
    speeds->addWidget(m_codeSpeed);
    speeds->addStretch();
    static_cast<QLabel*>(speeds->itemAt(1)->widget())->setBuddy(m_codeSpeed);
    auto* characterLabel = new QLabel(QStringLiteral("&Character speed:"), this);
    characterLabel->setBuddy(m_characterSpeed);
    sound->addRow(characterLabel, speeds);
    auto* toneRow = new QHBoxLayout;
    toneRow->addWidget(m_tone);
    auto* volumeLabel = new QLabel(QStringLiteral("&Volume:"), this);
    volumeLabel->setBuddy(m_volume);
    toneRow->addWidget(volumeLabel);
    toneRow->addWidget(m_volume, 1);
    toneRow->addWidget(m_volumeText);
    auto* toneLabel = new QLabel(QStringLiteral("&Tone:"), this);
    toneLabel->setBuddy(m_tone);
    sound->addRow(toneLabel, toneRow);
    layout->addLayout(sound);
    m_conditions = new ConditionsSection(this);
    m_conditions->loadFrom(values);
    layout->addWidget(m_conditions);

    auto* transport = new QHBoxLayout;
    m_playButton = new QPushButton(QStringLiteral("&Play"), this);
    m_playButton->setObjectName(QStringLiteral("play"));
    m_stopButton = new QPushButton(QStringLiteral("&Stop"), this);
    m_stopButton->setObjectName(QStringLiteral("stop"));
    m_positionSlider = new QSlider(Qt::Horizontal, this);
    m_positionSlider->setObjectName(QStringLiteral("position"));
    m_positionSlider->setSingleStep(1000);
    m_positionSlider->setPageStep(10000);
    // Its value is in milliseconds; the time it stands at is read as its description.
    m_positionSlider->setAccessibleName(QStringLiteral("Position"));
    m_timeText = new QLabel(this);
    m_timeText->setObjectName(QStringLiteral("time"));
    transport->addWidget(m_playButton);
    transport->addWidget(m_stopButton);
    transport->addWidget(m_positionSlider, 1);
    transport->addWidget(m_timeText);
    layout->addLayout(transport);

    m_showText = new QCheckBox(QStringLiteral("Show te&xt"), this);
    m_showText->setObjectName(QStringLiteral("showText"));
    layout->addWidget(m_showText);
    m_textView = new QPlainTextEdit(this);
    m_textView->setObjectName(QStringLiteral("text"));
    m_textView->setReadOnly(true);
    m_textView->setPlainText(QString::fromLatin1(m_bytes));
    m_textView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The program's files keep to 80 columns: the whole width shows, lines as in the file.
    m_textView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textView->setMinimumSize(m_textView->fontMetrics().horizontalAdvance(QString(82, QLatin1Char('M'))), 160);
    m_textView->hide();
    layout->addWidget(m_textView, 1);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);

    // Commands on the whole text; others that work on it (copying it, for one) join this row.
    m_commandRow = new QHBoxLayout;
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("format"));
    m_format->setAccessibleName(QStringLiteral("Export format"));
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        m_format->addItem(QStringLiteral("%1 (*%2)").arg(QLatin1String(kFormatNames[i]), QLatin1String(kFormats[i])),
                          QLatin1String(kFormats[i]));
    }
    auto* exportButton = new QPushButton(QStringLiteral("&Export audio..."), this);
    exportButton->setObjectName(QStringLiteral("export"));
    m_commandRow->addWidget(exportButton);
    m_commandRow->addWidget(m_format);
    m_commandRow->addStretch();
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("close"));
    m_commandRow->addWidget(closeButton);
    m_commandRow->addWidget(createHelpButton());
    layout->addLayout(m_commandRow);

    m_ticker = new QTimer(this);
    m_ticker->setInterval(kTickMilliseconds);

    connect(m_ticker, &QTimer::timeout, this, &ListenWindow::showPosition);
    connect(m_playButton, &QPushButton::clicked, this, [this] { m_state == State::Playing ? pause() : play(); });
    connect(m_stopButton, &QPushButton::clicked, this, &ListenWindow::stop);
    connect(m_positionSlider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove) {
            seek(m_positionSlider->sliderPosition() * std::int64_t(sampleRate()) / 1000);
        }
    });
    connect(m_positionSlider, &QSlider::sliderReleased, this,
            [this] { seek(m_positionSlider->sliderPosition() * std::int64_t(sampleRate()) / 1000); });
    connect(m_showText, &QCheckBox::toggled, this, [this](bool on) {
        m_textView->setVisible(on);
        m_markedCharacter = -2;
        markCharacter(position());
        adjustSize();
    });
    connect(m_characterSpeed, &QSpinBox::valueChanged, this, &ListenWindow::speedsChanged);
    connect(m_codeSpeed, &QSpinBox::valueChanged, this, &ListenWindow::speedsChanged);
    connect(m_tone, &QSpinBox::valueChanged, this, &ListenWindow::soundChanged);
    connect(m_volume, &QSlider::valueChanged, this, &ListenWindow::soundChanged);
    connect(m_conditions, &ConditionsSection::changed, this, &ListenWindow::conditionsChanged);
    connect(exportButton, &QPushButton::clicked, this, &ListenWindow::exportAudio);
    connect(closeButton, &QPushButton::clicked, this, &ListenWindow::close);

    QStringList notes;
    if (const QString reason = m_output->unavailableReason(); !reason.isEmpty()) {
        notes << reason;
        m_playButton->setEnabled(false);
        m_stopButton->setEnabled(false);
    }
    for (const sender::SpeedLineError& error : m_text.Errors) {
        notes << QStringLiteral("Line %1: %2; the line is skipped.")
                     .arg(error.LineNumber)
                     .arg(QString::fromStdString(error.Message));
    }
    if (!m_text.Unsendable.empty()) {
        notes << QStringLiteral("Not sent: %1")
                     .arg(QString::fromStdString(sender::DescribeUnsendable(m_text.Unsendable)));
    }
    m_message->setText(notes.join(QLatin1Char('\n')));
    m_message->setVisible(!notes.isEmpty());
    m_volumeText->setText(QStringLiteral("%1 %").arg(m_volume->value()));
}

std::int64_t ListenWindow::position() const {
    if (!m_outputRunning) {
        return m_heldPosition;
    }
    const std::int64_t played = (m_output->processedUSecs() * sampleRate() + 500000) / 1000000;
    return std::min(m_startSample + played, m_band ? m_band->position() : m_renderer->position());
}

sender::ToneShape ListenWindow::toneShape() const {
    const settings::ProgramSettings& values = m_settings.settings();
    return {m_tone->value(), values.RiseTime, values.SampleRate, m_volume->value()};
}

std::ptrdiff_t ListenWindow::characterAt(std::int64_t sample) const {
    return m_band ? m_band->characterAt(sample) : m_timeline->characterAt(sample);
}

std::int64_t ListenWindow::characterStart(std::size_t character) const {
    return m_band ? m_band->characterStart(character) : m_timeline->characterStart(character);
}

// A new timeline for new speeds, or a new renderer for a new sound; the character being
// sent stays where it is.
void ListenWindow::rebuild() {
    const std::ptrdiff_t character = m_timeline ? characterAt(position()) : -1;
    const bool wasPlaying = m_state == State::Playing;
    if (m_outputRunning) {
        m_output->stop();
        m_outputRunning = false;
    }
    const settings::ProgramSettings& values = m_settings.settings();
    if (m_characterSpeed->value() != m_fileSpeeds.Character || m_codeSpeed->value() != m_fileSpeeds.Code) {
        const sender::Speeds fixed{m_characterSpeed->value(), m_codeSpeed->value()};
        m_text = sender::ParseSendText(m_bytes.toStdString(), fixed, fixed);
    } else {
        m_text =
            sender::ParseSendText(m_bytes.toStdString(), {values.CharacterSpeed.Position, values.CodeSpeed.Position});
    }
    m_source.reset();
    m_renderer.reset();
    m_band.reset();
    m_timeline = std::make_unique<sender::MorseTimeline>(m_text, values.SampleRate);
    m_renderer = std::make_unique<sender::ToneRenderer>(*m_timeline, toneShape());
    if (const sender::BandConditions conditions = m_conditions->conditions(m_seed); !conditions.isOff()) {
        m_band = std::make_unique<sender::BandRenderer>(m_text, m_overs, toneShape(), conditions);
        m_source = std::make_unique<SenderSource>(*m_band);
    } else {
        m_source = std::make_unique<SenderSource>(*m_renderer);
    }
    m_positionSlider->setRange(0, static_cast<int>(toMilliseconds(totalSamples(), sampleRate())));
    m_heldPosition = character >= 0 ? characterStart(std::size_t(character)) : 0;
    seekRenderer(m_heldPosition);
    if (wasPlaying) {
        startOutput();
    }
    showPosition();
}

void ListenWindow::seekRenderer(std::int64_t sample) {
    if (m_band) {
        m_band->seek(sample);
    } else {
        m_renderer->seek(sample);
    }
}

void ListenWindow::startOutput() {
    seekRenderer(m_heldPosition);
    m_startSample = m_heldPosition;
    QAudioFormat format;
    format.setSampleRate(sampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_outputRunning = m_output->start(m_source.get(), format);
    if (!m_outputRunning) {
        m_state = State::Stopped;
        m_message->setText(QStringLiteral("The sound output cannot play this sound. You can still export the audio."));
        m_message->show();
    }
}

void ListenWindow::play() {
    if (!m_output->unavailableReason().isEmpty()) {
        return;
    }
    if (m_state == State::Paused && m_outputRunning) {
        m_output->resume();
    } else {
        if (m_heldPosition >= totalSamples()) {
            m_heldPosition = 0;
        }
        startOutput();
        if (!m_outputRunning) {
            return;
        }
    }
    m_state = State::Playing;
    m_playButton->setText(QStringLiteral("&Pause"));
    m_ticker->start();
}

void ListenWindow::pause() {
    if (m_state != State::Playing) {
        return;
    }
    m_output->suspend();
    m_state = State::Paused;
    m_playButton->setText(QStringLiteral("&Play"));
    m_ticker->stop();
    showPosition();
}

void ListenWindow::stop() {
    m_output->stop();
    m_outputRunning = false;
    m_state = State::Stopped;
    m_heldPosition = 0;
    m_playButton->setText(QStringLiteral("&Play"));
    m_ticker->stop();
    showPosition();
}

void ListenWindow::seek(std::int64_t sample) {
    const bool wasPlaying = m_state == State::Playing;
    m_output->stop();
    m_outputRunning = false;
    m_heldPosition = std::clamp<std::int64_t>(sample, 0, totalSamples());
    seekRenderer(m_heldPosition);
    if (wasPlaying) {
        startOutput();
    }
    showPosition();
}

void ListenWindow::outputFinished() {
    m_output->stop();
    m_outputRunning = false;
    m_state = State::Stopped;
    m_heldPosition = totalSamples();
    m_playButton->setText(QStringLiteral("&Play"));
    m_ticker->stop();
    showPosition();
}

void ListenWindow::showPosition() {
    const std::int64_t now = position();
    if (!m_positionSlider->isSliderDown()) {
        m_positionSlider->setValue(static_cast<int>(toMilliseconds(now, sampleRate())));
    }
    m_timeText->setText(FormatTime(now, sampleRate()) + QStringLiteral(" / ") +
                        FormatTime(totalSamples(), sampleRate()));
    const QString spoken =
        QStringLiteral("%1 of %2").arg(FormatTime(now, sampleRate()), FormatTime(totalSamples(), sampleRate()));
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
    if (character == m_markedCharacter) {
        return;
    }
    m_markedCharacter = character;
    QList<QTextEdit::ExtraSelection> marks;
    if (character >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_textView->document());
        mark.cursor.setPosition(static_cast<int>(m_text.Characters[std::size_t(character)].Offset));
        mark.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        mark.format.setBackground(palette().highlight());
        mark.format.setForeground(palette().highlightedText());
        marks << mark;
        QTextCursor visible = mark.cursor;
        visible.clearSelection();
        m_textView->setTextCursor(visible);
        m_textView->ensureCursorVisible();
    }
    m_textView->setExtraSelections(marks);
}

void ListenWindow::speedsChanged() {
    if (m_codeSpeed->value() > m_characterSpeed->value()) {
        m_codeSpeed->setValue(m_characterSpeed->value()); // calls back here
        return;
    }
    rebuild();
}

void ListenWindow::soundChanged() {
    settings::ProgramSettings& values = m_settings.settings();
    m_volumeText->setText(QStringLiteral("%1 %").arg(m_volume->value()));
    if (values.Tone != m_tone->value() || values.Volume != m_volume->value()) {
        values.Tone = m_tone->value();
        values.Volume = m_volume->value();
        m_settings.setChanged();
    }
    if (m_band) {
        m_band->setConditions(toneShape(), m_conditions->conditions(m_seed)); // from the next element
        return;
    }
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
    if (m_band && !conditions.isOff()) {
        m_band->setConditions(toneShape(), conditions);
        return;
    }
    rebuild();
}

void ListenWindow::exportAudio() {
    const QString extension = m_format->currentData().toString();
    QString start = QFileInfo(m_key).completeBaseName();
    if (start.isEmpty()) {
        start = QStringLiteral("listen");
    }
    const std::optional<QString> path = textfiles::FileNameDialog::getFileName(
        this, textfiles::FileDialogForm::Save, QStringLiteral("Export Audio"), help::HcListenWindow, start + extension);
    if (path) {
        exportTo(*path);
    }
}

bool ListenWindow::exportTo(const QString& path) {
    const std::filesystem::path target = QFile::encodeName(path).toStdString();
    const std::optional<sender::AudioFormat> format = sender::FormatForPath(target);
    if (!format) {
        shell::ShowMessageBox(this,
                              QStringLiteral("Give the file one of the extensions .mp3, .wav, .flac, .ogg or .opus; "
                                             "the extension chooses the format."),
                              QStringLiteral("Export Audio"), shell::MbOk | shell::MbIconExclamation);
        return false;
    }
    const sender::ToneShape shape = toneShape();
    const sender::SendText text = m_text;
    // What is heard: the same conditions, from the same seed.
    const sender::OnAir air{m_conditions->conditions(m_seed), m_overs};
    SharedProgress progress;
    sender::ExportResult result;
    QThread* worker =
        QThread::create([&] { result = sender::ExportAudio(text, shape, *format, target, &progress, &air); });

    QProgressDialog dialog(QStringLiteral("Exporting %1...").arg(QFileInfo(path).fileName()), QStringLiteral("Cancel"),
                           0, 1000, this);
    dialog.setObjectName(QStringLiteral("exportProgress"));
    dialog.setWindowTitle(QStringLiteral("Export Audio"));
    dialog.setMinimumDuration(500);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    connect(&dialog, &QProgressDialog::canceled, this, [&progress] { progress.cancelled = true; });
    QTimer poll;
    connect(&poll, &QTimer::timeout, &dialog, [&] { dialog.setValue(progress.permille); });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    poll.start(100);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    poll.stop();
    dialog.close();

    switch (result.status) {
    case sender::ExportResult::Written:
        m_message->setText(QStringLiteral("Written: %1").arg(path));
        m_message->show();
        return true;
    case sender::ExportResult::Cancelled:
        return false;
    case sender::ExportResult::Failed:
        shell::ShowMessageBox(this, QString::fromStdString(result.error), QStringLiteral("Export Audio"),
                              shell::MbOk | shell::MbIconStop);
        return false;
    }
    return false;
}

void ListenWindow::hideEvent(QHideEvent* event) {
    help::HelpDialog::hideEvent(event);
    if (!isMinimized()) {
        stop();
    }
}

} // namespace taviq::listen
