// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help contexts of the program, in one table: every topic the program asks the help file
// for by number. The help file names a topic "ctx-<number>" (src/resources/help/taviq.qhp), and
// the help build fails when a context of this table has no topic there. A new topic is one line
// here, TAVIQ_HELP_CONTEXT(Name, number), and its page and keyword in the help sources.

// clang-format off
#define TAVIQ_HELP_CONTEXTS(TAVIQ_HELP_CONTEXT)                                                  \
    TAVIQ_HELP_CONTEXT(GenerateQso, 5)                                                           \
    TAVIQ_HELP_CONTEXT(GenerateLesson, 6)                                                        \
    TAVIQ_HELP_CONTEXT(QsoEditor, 10)                                                            \
    TAVIQ_HELP_CONTEXT(PhraseEditor, 15)                                                         \
    TAVIQ_HELP_CONTEXT(TopicsEditor, 20)                                                         \
    TAVIQ_HELP_CONTEXT(TopicsError, 25)                                                          \
    TAVIQ_HELP_CONTEXT(PhraseError, 30)                                                          \
    TAVIQ_HELP_CONTEXT(TestFormat, 35)                                                           \
    TAVIQ_HELP_CONTEXT(GenerateTests, 40)                                                        \
    TAVIQ_HELP_CONTEXT(ViewCode, 45)                                                             \
    TAVIQ_HELP_CONTEXT(ViewTestSheet, 50)                                                        \
    TAVIQ_HELP_CONTEXT(ViewAnswerSheet, 55)                                                      \
    TAVIQ_HELP_CONTEXT(PrintDelete, 60)                                                          \
    TAVIQ_HELP_CONTEXT(PdfFolder, 61)                                                            \
    TAVIQ_HELP_CONTEXT(ClassPdf, 62)                                                             \
    TAVIQ_HELP_CONTEXT(CheckFor, 65)                                                             \
    TAVIQ_HELP_CONTEXT(MissingAction, 70)                                                        \
    TAVIQ_HELP_CONTEXT(MissingPrompt, 71)                                                        \
    TAVIQ_HELP_CONTEXT(Speed, 75)                                                                \
    TAVIQ_HELP_CONTEXT(TestTemplateEditor, 80)                                                   \
    TAVIQ_HELP_CONTEXT(AnswerTemplateEditor, 85)                                                 \
    TAVIQ_HELP_CONTEXT(ChooseTemplates, 90)                                                      \
    TAVIQ_HELP_CONTEXT(ChooseScripts, 95)                                                        \
    TAVIQ_HELP_CONTEXT(ChooseQsoFile, 100)                                                       \
    TAVIQ_HELP_CONTEXT(RunItems, 105)                                                            \
    TAVIQ_HELP_CONTEXT(ShellToProgram, 110)                                                      \
    TAVIQ_HELP_CONTEXT(ListenQso, 115)                                                           \
    TAVIQ_HELP_CONTEXT(ListenCode, 120)                                                          \
    TAVIQ_HELP_CONTEXT(ListenWindow, 125)                                                        \
    TAVIQ_HELP_CONTEXT(CheckCopy, 130)                                                           \
    TAVIQ_HELP_CONTEXT(CopyWindow, 131)                                                          \
    TAVIQ_HELP_CONTEXT(ScoreWindow, 132)                                                         \
    TAVIQ_HELP_CONTEXT(ClassScores, 133)                                                         \
    TAVIQ_HELP_CONTEXT(EditorOpen, 206)                                                          \
    TAVIQ_HELP_CONTEXT(EditorSave, 207)                                                          \
    TAVIQ_HELP_CONTEXT(ExportPdf, 208)                                                           \
    TAVIQ_HELP_CONTEXT(SearchBox, 209)                                                           \
    TAVIQ_HELP_CONTEXT(PrintPreview, 210)                                                        \
    TAVIQ_HELP_CONTEXT(Printing, 211)                                                            \
    TAVIQ_HELP_CONTEXT(MainWindow, 300)                                                          \
    TAVIQ_HELP_CONTEXT(MaximiseButton, 301)                                                      \
    TAVIQ_HELP_CONTEXT(MinimiseButton, 302)                                                      \
    TAVIQ_HELP_CONTEXT(WindowMenuButton, 303)                                                    \
    TAVIQ_HELP_CONTEXT(Caption, 306)                                                             \
    TAVIQ_HELP_CONTEXT(WindowBorder, 307)                                                        \
    TAVIQ_HELP_CONTEXT(About, 308)                                                               \
    TAVIQ_HELP_CONTEXT(Procedures, 904)
// clang-format on

namespace taviq::help {

// A context is asked for by its name; a bare number does not convert to one.
enum HelpContext : int {
// Turns one table row into one enumerator: the row GenerateQso, 5 becomes HcGenerateQso = 5, with
// its comma. The enum is unscoped, so the names land directly in taviq::help, and the Hc prefix
// keeps rows such as Caption or About from taking those plain names there. Two rows with the same
// name fail to compile, but two with the same number do not, as C++ lets enumerators share a
// value; a new row's number has to be checked against the table by hand.
#define TAVIQ_HELP_CONTEXT_ENUMERATOR(name, number) Hc##name = (number),
    // The table takes the name of a macro and applies it to each row, so that macro must be
    // defined at this point, not where the table is written. Numbers are explicit, so moving a row
    // changes no value, only its place in kHelpContexts. Renaming a row renames its enumerator,
    // and every use such as HcSpeed must follow. Each row but the last ends in a backslash: a row
    // added at the end needs one on the row before it, and a // comment inside the table would
    // swallow the rows below, because lines are joined before comments are removed.
    TAVIQ_HELP_CONTEXTS(TAVIQ_HELP_CONTEXT_ENUMERATOR)
#undef TAVIQ_HELP_CONTEXT_ENUMERATOR
};

// Every context of the table, for the tests that hold the help file to it.
inline constexpr HelpContext kHelpContexts[] = {
#define TAVIQ_HELP_CONTEXT_ENTRY(name, number) Hc##name,
    TAVIQ_HELP_CONTEXTS(TAVIQ_HELP_CONTEXT_ENTRY)
#undef TAVIQ_HELP_CONTEXT_ENTRY
};

} // namespace taviq::help
