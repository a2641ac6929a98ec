#include "script_model.h"
