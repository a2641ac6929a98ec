#include "qso_expander.h"
