#pragma once

#include "IAnswerTargets.h"
#include "ILoginAnswerHost.h"
#include "IOrderAnswerTargets.h"
#include "ISessionRecord.h"
#include "IStartupAnswerHost.h"
#include "IWindowMessages.h"

// Everything the answer handlers need of the main window, one role per base.
class IAnswerHost : public ISessionRecord,
                    public IWindowMessages,
                    public ILoginAnswerHost,
                    public IStartupAnswerHost,
                    public IAnswerTargets,
                    public IOrderAnswerTargets {};
