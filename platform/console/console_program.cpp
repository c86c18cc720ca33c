/*
 * Runs one command of a program from the command line. runConsoleProgram reads the options and the
 * NAME=TEXT arguments and hands each field text to a ConsoleDialog, which serves it back when the
 * command reads its fields through DialogPort. The dialog keeps pointers into argv rather than
 * copies, so the texts stay valid for the whole run. After the arguments are read, the program's
 * own usageError check runs, then the command. finishOutput turns an unwritten standard output
 * into status 1, and each usage error prints its reason and the usage to standard error and
 * answers 2.
 */
#include "platform/console/console_program.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

class ConsoleDialog final : public DialogPort {
public:
    explicit ConsoleDialog(const ConsoleProgram& program) : program_(program) {
        // Every field starts as the empty string, so a field that no argument names reads ""
        // rather than an unset pointer.
        for (const char*& t : texts_) t = "";
    }

    // Sets an input field from "NAME=TEXT"; false when the argument names none.
    bool assign(const char* argument, ConsoleArguments& arguments) {
        const char* equals = std::strchr(argument, '=');
        if (equals == nullptr) return false;
        // The name is the text before the first '=', so "Q=1=2" sets Q to "1=2". Only input fields
        // can be named; the name of a written field is refused like an unknown one.
        const Field* field = fieldNamed(program_.fields, argument, static_cast<std::size_t>(equals - argument),
                                        FieldRole::Input);
        if (field == nullptr) return false;
        // The field's index is its offset in the table. A later argument for the same field
        // overwrites the text of an earlier one.
        texts_[field - program_.fields.fields] = equals + 1;
        arguments.fieldGiven[field - program_.fields.fields] = true;
        arguments.fieldTexts[field - program_.fields.fields] = equals + 1;
        return true;
    }

    void readField(int controlId, char* buffer, int bufferSize) override {
        if (bufferSize <= 0) return;
        const Field* field = fieldOfControl(program_.fields, controlId);
        // A control that is no field, or is a written field, reads as empty.
        const char* text = field != nullptr && field->role == FieldRole::Input ? texts_[field - program_.fields.fields] : "";
        std::size_t length = std::strlen(text);
        // Keeps at most bufferSize - 1 bytes so that the terminator fits: a 10-character text read
        // into an 8-byte buffer keeps its first 7.
        if (length > static_cast<std::size_t>(bufferSize - 1)) length = static_cast<std::size_t>(bufferSize - 1);
        std::memcpy(buffer, text, length);
        buffer[length] = '\0';
    }

    // A written result, or an input a command fills in (as the depth found
    // for a given discharge), printed under its name.
    void writeField(int controlId, const char* text) override {
        // A control outside the table prints nothing.
        if (const Field* field = fieldOfControl(program_.fields, controlId)) std::printf("%s=%s\n", field->name, text);
    }

    void showMessage(const char* text, const char* caption) override {
        // Flushing standard output first keeps written fields and messages in order when both
        // streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }

private:
    const ConsoleProgram& program_;
    const char* texts_[MAX_CONSOLE_FIELDS];
};

void printUsage(const ConsoleProgram& program, std::FILE* out) {
    std::fprintf(out, "usage: %s [NAME=TEXT ...]\n%s\nNAME is one of:", program.name, program.purpose);
    for (int i = 0; i < program.fields.count; ++i) {
        if (program.fields.fields[i].role == FieldRole::Input) std::fprintf(out, " %s", program.fields.fields[i].name);
    }
    std::fprintf(out,
                 "\nEach argument sets that field's text; unnamed fields are empty.\n"
                 "Messages go to standard error as 'CAPTION: TEXT'.\n"
                 "Exit status: 0 completed, 1 stopped at a check or a file error, 2 usage error.\n");
    if (program.optionCount > 0) std::fprintf(out, "Options, which add output:\n");
    for (int i = 0; i < program.optionCount; ++i) {
        const ConsoleOption& option = program.options[i];
        std::fprintf(out, "  %s%s%s\n      %s\n", option.name, option.argument != nullptr ? " " : "",
                     option.argument != nullptr ? option.argument : "", option.help);
    }
}

// Whatever did not reach standard output is lost: said on standard error,
// and an exit status of 1.
int finishOutput(const ConsoleProgram& program, int status) {
    // ferror also catches a write that failed earlier, even when this final flush succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: standard output could not be written\n", program.name);
        return 1;
    }
    return status;
}

int usageError(const ConsoleProgram& program, const char* what, const char* argument) {
    std::fprintf(stderr, "%s: %s%s\n", program.name, what, argument);
    printUsage(program, stderr);
    return 2;
}

}  // namespace

bool ConsoleArguments::given(const char* fieldName) const {
    const Field* field = fieldNamed(fields, fieldName, std::strlen(fieldName), FieldRole::Input);
    return field != nullptr && fieldGiven[field - fields.fields];
}

const char* ConsoleArguments::text(const char* fieldName) const {
    const Field* field = fieldNamed(fields, fieldName, std::strlen(fieldName), FieldRole::Input);
    return field != nullptr && fieldGiven[field - fields.fields] ? fieldTexts[field - fields.fields] : "";
}

int runConsoleProgram(const ConsoleProgram& program, int argc, char** argv) {
    // The fixed arrays are indexed by field and option index, so a table larger than they hold is
    // refused before any argument is read.
    if (program.fields.count > MAX_CONSOLE_FIELDS || program.optionCount > MAX_CONSOLE_OPTIONS) return 2;
#ifdef SIGXFSZ
    // A file-size limit then makes a write fail, so that the program cleans
    // up and says so, instead of being killed with a partial file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    ConsoleDialog dialog(program);
    // Starts with no field given, no texts and no options.
    ConsoleArguments arguments{program.fields, {}, {}, {}};
    for (int i = 1; i < argc; ++i) {
        // "--help" stops at once wherever it stands, and its status depends only on whether the
        // usage could be written.
        if (std::strcmp(argv[i], "--help") == 0) {
            printUsage(program, stdout);
            return finishOutput(program, 0);
        }
        if (std::strncmp(argv[i], "--", 2) == 0) {
            int found = -1;
            for (int k = 0; k < program.optionCount; ++k) {
                // The whole argument must equal the option's name, dashes included, so "--name=x"
                // counts as unknown.
                if (std::strcmp(argv[i], program.options[k].name) == 0) found = k;
            }
            if (found < 0) return usageError(program, "unknown option: ", argv[i]);
            if (arguments.options[found] != nullptr) return usageError(program, "option given twice: ", argv[i]);
            if (program.options[found].argument == nullptr) {
                arguments.options[found] = "";
            } else {
                // The value is the next argument, consumed as it stands even when it starts with
                // "--".
                if (i + 1 >= argc) return usageError(program, "option without its value: ", argv[i]);
                arguments.options[found] = argv[++i];
            }
            continue;
        }
        if (!dialog.assign(argv[i], arguments)) {
            // The message tells an argument without '=' apart from one whose name matches no input
            // field.
            return usageError(program, std::strchr(argv[i], '=') == nullptr ? "argument without '=': "
                                                                             : "unknown field in: ",
                              argv[i]);
        }
    }
    if (program.usageError != nullptr) {
        // Runs only after every argument is read, so the check sees the whole command line; its
        // message gets an empty argument.
        if (const char* error = program.usageError(arguments)) return usageError(program, error, "");
    }
    const CommandEnd end = program.command(dialog, arguments);
    // Any end other than Completed gives status 1.
    return finishOutput(program, end == CommandEnd::Completed ? 0 : 1);
}
