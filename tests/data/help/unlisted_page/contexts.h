// A context whose page is not listed among the help project's files.
#define TAVIQ_HELP_CONTEXTS(TAVIQ_HELP_CONTEXT) TAVIQ_HELP_CONTEXT(Sender, 140)
