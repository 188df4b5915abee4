#include "platform/device_context.h"
