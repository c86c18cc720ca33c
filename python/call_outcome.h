// How a call of the module ended: refused with a message and the field it
// names, or completed with the warnings the command showed on the way.
#pragma once

#include "dialog/dialog_port.h"
#include "python/field_port.h"

constexpr int MAX_CALL_WARNINGS = PORT_MESSAGE_CAPACITY;

struct CallOutcome {
    bool refused;
    char message[PORT_MESSAGE_SIZE];  // the refusal's text, as the program shows it
    const char* field;                // the name of the field it concerns
    int warningCount;
    char warnings[MAX_CALL_WARNINGS][PORT_MESSAGE_SIZE];  // in the order shown
};

// The field a message concerns, for the messages whose field is not simply
// the one read last (a check made after every field was read, a value
// found by a solver).
struct MessageField {
    const char* message;
    const char* field;
};

// The outcome of a command that ended with `end`, from what it showed
// through `port`: a stopped command is refused with the last message it
// showed (an error, or the warning it ended at), naming the field that
// `fields` pairs with that message, else the field read last. Every other
// message with the warning caption `warningCaption` is a warning.
CallOutcome callOutcome(const FieldPort& port, CommandEnd end, const MessageField* fields, int fieldCount,
                        const char* warningCaption);

// A refusal made by the module itself, for an input the program has no
// field for the purpose of the call (a discharge of 0 for a jump).
CallOutcome refusedCall(const char* message, const char* field);

// The outcome with `from` named `to` where it names the field `from`: a
// call that serves one of its arguments in another program's field (the
// depth h of a jump in Pelvarin's hu).
void renameField(CallOutcome& outcome, const char* from, const char* to);

// Whether a warning concerns an input (a high kst or Iso, which both
// programs check alike) rather than a result.
bool inputWarning(const char* text);
