/*
 * Plays the part of a command's window: setNumber, setInteger and setText store a field's text in
 * a slot keyed by control id, readField hands that text to the command, and writeField and
 * showMessage record what the command gives back. A slot is made on first use, up to
 * PORT_FIELD_CAPACITY slots; further fields, and messages beyond PORT_MESSAGE_CAPACITY, are
 * dropped without notice. Fill the fields before running the command, then read written, lastRead
 * and the messages.
 */
#include "python/field_port.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "text/decimal_text.h"

namespace {

// Copies at most size - 1 bytes of `text` and a NUL.
void copyText(char* out, int size, const char* text, int length) {
    // Truncates to fit: with size 5 and length 8, four bytes and the NUL are kept.
    const int n = length < size - 1 ? length : size - 1;
    std::memcpy(out, text, static_cast<std::size_t>(n));
    out[n] = '\0';
}

}  // namespace

FieldPort::FieldPort(FieldTable table) : table_(table) {}

FieldPort::Slot* FieldPort::slot(int controlId) {
    for (int i = 0; i < slotCount_; ++i) {
        if (slots_[i].controlId == controlId) return &slots_[i];
    }
    // With every slot taken, a new control gets no slot, and setText and writeField then do
    // nothing.
    if (slotCount_ == PORT_FIELD_CAPACITY) return nullptr;
    Slot& s = slots_[slotCount_++];
    s.controlId = controlId;
    return &s;
}

// The const lookup never adds a slot, so a control that was never filled or written finds none.
const FieldPort::Slot* FieldPort::slot(int controlId) const {
    for (int i = 0; i < slotCount_; ++i) {
        if (slots_[i].controlId == controlId) return &slots_[i];
    }
    return nullptr;
}

void FieldPort::setNumber(int controlId, double value) {
    // The field reader takes INF and NAN only right after a sign; the
    // shortest text writes "inf" and "nan", which would read as 0.
    if (std::isnan(value)) {
        setText(controlId, "+NAN", 4);
    } else if (std::isinf(value)) {
        setText(controlId, value > 0.0 ? "+INF" : "-INF", 4);
    } else {
        char text[DECIMAL_TEXT_SIZE];
        setText(controlId, text, writeShortest(value, text));
    }
}

void FieldPort::setInteger(int controlId, std::int64_t value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    setText(controlId, text, length);
}

void FieldPort::setText(int controlId, const char* text, int length) {
    Slot* s = slot(controlId);
    if (s == nullptr) return;
    copyText(s->text, FIELD_BUFFER_SIZE, text, length);
    s->given = true;
}

void FieldPort::readField(int controlId, char* buffer, int bufferSize) {
    const Field* field = fieldOfControl(table_, controlId);
    // A control missing from the table is named "", so a refusal made after reading it names the
    // field "".
    lastRead_ = field != nullptr ? field->name : "";
    const Slot* s = slot(controlId);
    // A field the caller did not fill is empty, as on the command line.
    const char* text = s != nullptr && s->given ? s->text : "";
    copyText(buffer, bufferSize, text, static_cast<int>(std::strlen(text)));
}

void FieldPort::writeField(int controlId, const char* text) {
    Slot* s = slot(controlId);
    if (s == nullptr) return;
    copyText(s->output, FIELD_BUFFER_SIZE, text, static_cast<int>(std::strlen(text)));
    s->written = true;
}

void FieldPort::showMessage(const char* text, const char* caption) {
    if (messageCount_ == PORT_MESSAGE_CAPACITY) return;
    ShownMessage& m = messages_[messageCount_++];
    copyText(m.text, PORT_MESSAGE_SIZE, text, static_cast<int>(std::strlen(text)));
    copyText(m.caption, static_cast<int>(sizeof m.caption), caption, static_cast<int>(std::strlen(caption)));
}

// Returning nullptr tells a field the command never wrote apart from one it wrote as empty.
const char* FieldPort::written(int controlId) const {
    const Slot* s = slot(controlId);
    return s != nullptr && s->written ? s->output : nullptr;
}
