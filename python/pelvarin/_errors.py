"""The exception and the warning category of the module pelvarin."""


class InputError(ValueError):
    """An input the program refuses, with the program's own message.

    ``message`` is the German text the program shows (for instance
    ``"Bitte Eingabe bso kontrollieren"``), ``field`` the name of the field
    it concerns (``"bso"``, ``"m"``, ... as the console programs name them,
    ``"h"`` for a depth given to a call), and ``index`` the position of the
    refused element where an array was given, else ``None``.
    """

    def __init__(self, message, field, index=None):
        super().__init__(message, field, index)
        self.message = message
        self.field = field
        self.index = index

    def __str__(self):
        where = self.field if self.index is None else f"{self.field}[{self.index}]"
        return f"{where}: {self.message}"


class ChannelWarning(UserWarning):
    """A warning the program shows and goes on: a high kst or Iso, or a
    result that means little (a critical depth outside the solver's
    bracket). The text is the program's own."""
