// The window of a command, as a script fills it: field texts formed from the
// caller's numbers, a record of what the command writes back and of every
// message it shows. The module drives the programs' own commands through it,
// so that a call checks its inputs with the programs' checks, in their order,
// and refuses them with their messages.
#pragma once

#include <cstdint>

#include "dialog/dialog_port.h"
#include "dialog/field_table.h"

// Room for the fields of either program (Quostel has 25) and for the
// messages of one command (Pelvarin shows at most two input warnings, five
// warnings of its result and its success message).
constexpr int PORT_FIELD_CAPACITY = 32;
constexpr int PORT_MESSAGE_CAPACITY = 16;
constexpr int PORT_MESSAGE_SIZE = 160;

// A message as the command showed it.
struct ShownMessage {
    char text[PORT_MESSAGE_SIZE];
    char caption[32];
};

class FieldPort final : public DialogPort {
public:
    explicit FieldPort(FieldTable table);

    // The text of a field: `value` as the shortest decimal text that the
    // field reader reads back as the same double ("+INF", "-INF" and "+NAN"
    // where it is not finite, which the reader reads as such).
    void setNumber(int controlId, double value);
    // An integer field's text, in decimal.
    void setInteger(int controlId, std::int64_t value);
    // The first FIELD_BUFFER_SIZE - 1 bytes of `text`, as a window holds them.
    void setText(int controlId, const char* text, int length);

    void readField(int controlId, char* buffer, int bufferSize) override;
    void writeField(int controlId, const char* text) override;
    void showMessage(const char* text, const char* caption) override;

    // The text the command wrote into a field, or nullptr where it wrote none.
    const char* written(int controlId) const;
    // The name of the field read last, or "" before any read.
    const char* lastRead() const { return lastRead_; }

    int messageCount() const { return messageCount_; }
    const ShownMessage& message(int i) const { return messages_[i]; }

private:
    struct Slot {
        int controlId;
        bool given;
        bool written;
        char text[FIELD_BUFFER_SIZE];
        char output[FIELD_BUFFER_SIZE];
    };
    Slot* slot(int controlId);
    const Slot* slot(int controlId) const;

    FieldTable table_;
    Slot slots_[PORT_FIELD_CAPACITY] = {};
    int slotCount_ = 0;
    const char* lastRead_ = "";
    ShownMessage messages_[PORT_MESSAGE_CAPACITY] = {};
    int messageCount_ = 0;
};
