// Everything of the GUI toolkit an editor uses, in one include.
#pragma once

#include "gui/aeffguieditor.h"
#include "gui/cbitmap.h"
#include "gui/cbuttons.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/cknob.h"
#include "gui/coptionmenu.h"
#include "gui/cparamdisplay.h"
#include "gui/cspecialdigit.h"
#include "gui/cview.h"
#include "gui/cvumeter.h"
#include "gui/gui_clock.h"
#include "gui/gui_types.h"
#include "gui/ui_mailbox.h"
