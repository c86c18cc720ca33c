"""The exception and the warning category of the module pelvarin."""


class InputError(ValueError):
    """An input the program refuses, with the program's own message.

    ``message`` is the German text the program shows (for instance
    ``"Bitte Eingabe bso kontrollieren"``), ``field`` the name of the field
    it concerns (``"bso"``, ``"m"``, ... as the console programs name them,
    ``"h"`` for a depth given to a call, ``"text"`` for the text of a
    chain), ``index`` the position of the refused element where an array
    was given, else ``None``, and ``line`` the line of a chain's text at
    fault (1-based, as ``pelvarin --chain`` names it), else ``None``.
    """

    def __init__(self, message, field, index=None, line=None):
        super().__init__(message, field, index, line)
        self.message = message
        self.field = field
        self.index = index
        self.line = line

    def __str__(self):
        where = self.field if self.index is None else f"{self.field}[{self.index}]"
        if self.line is not None:
            where = f"{where}: Zeile {self.line}"
        return f"{where}: {self.message}"


class ChannelWarning(UserWarning):
    """A warning the program shows and goes on: a high kst or Iso, or a
    result that means little (a critical depth outside the solver's
    bracket). The text is the program's own."""
