/*
 * Turns what a command showed through a FieldPort into a CallOutcome. The outcome holds the
 * warnings that carry the given caption and, for a stopped command, the last message as the
 * refusal, with the field that the message table pairs with it, or else the field read last. The
 * file also builds refusals made without running a command, renames the field a refusal names, and
 * tells input warnings apart from result warnings.
 */
#include "python/call_outcome.h"

#include <cstdio>
#include <cstring>

#include "checks/channel_checks.h"

CallOutcome callOutcome(const FieldPort& port, CommandEnd end, const MessageField* fields, int fieldCount,
                        const char* warningCaption) {
    CallOutcome outcome{};
    const int count = port.messageCount();
    const bool refused = end == CommandEnd::Stopped && count > 0;
    // When the call is refused, the last message is the refusal itself, so it is kept out of the
    // warnings even where it carries the warning caption.
    const int warningsUpTo = refused ? count - 1 : count;
    for (int i = 0; i < warningsUpTo; ++i) {
        const ShownMessage& m = port.message(i);
        if (std::strcmp(m.caption, warningCaption) != 0) continue;
        std::memcpy(outcome.warnings[outcome.warningCount++], m.text, PORT_MESSAGE_SIZE);
    }
    if (end != CommandEnd::Stopped) return outcome;
    outcome.refused = true;
    outcome.field = port.lastRead();
    if (!refused) return outcome;  // a stop without a message: not made by these commands
    const ShownMessage& last = port.message(count - 1);
    std::memcpy(outcome.message, last.text, PORT_MESSAGE_SIZE);
    for (int i = 0; i < fieldCount; ++i) {
        if (std::strcmp(fields[i].message, last.text) != 0) continue;
        outcome.field = fields[i].field;
        break;
    }
    return outcome;
}

CallOutcome refusedCall(const char* message, const char* field) {
    CallOutcome outcome{};
    outcome.refused = true;
    std::snprintf(outcome.message, sizeof outcome.message, "%s", message);
    outcome.field = field;
    return outcome;
}

void renameField(CallOutcome& outcome, const char* from, const char* to) {
    if (outcome.field != nullptr && std::strcmp(outcome.field, from) == 0) outcome.field = to;
}

bool inputWarning(const char* text) {
    return std::strcmp(text, WARN_KST_HIGH) == 0 || std::strcmp(text, WARN_ISO_HIGH) == 0;
}
