#pragma once
// The resize settings live with the picture item, which sizes its thumbnails and copies with them.
#include "model/resize_settings.h"
