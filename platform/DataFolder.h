#pragma once

#include <QString>

// What start-up asks of the data folder before it uses it.

// Why the program must not start on the data folder at folder, as a message that names it and says how to
// mend it; empty when it may. Refused are a folder another user owns and one that every user may write in
// (either could leave in it what turns the program's own files against the user: a link to a file of
// theirs, a pipe), and any folder when the places of the data or the settings were worked out from a path
// in the environment that the program cannot name (it would use other folders than those meant). A folder
// that is not there yet is made the user's alone when it is first written.
QString dataFolderRefusal(const QString& folder);

// Why the data folder at folder cannot be used, as a message: it is not a folder, or it cannot be made, or
// the user may not write in it. Empty when it can; a missing folder is made.
QString dataFolderFault(const QString& folder);
