// A context table in which a new context took a number that is already used.
#define TAVIQ_HELP_CONTEXTS(TAVIQ_HELP_CONTEXT)                                                                        \
    TAVIQ_HELP_CONTEXT(ListenCode, 120)                                                                                \
    TAVIQ_HELP_CONTEXT(Sender, 120)
