// The services whose state screens show: who is signed in, the current printer and the server's catalogues.
// The composition root hands them to the screens it installs, and each screen follows their changed()
// signals; a test builds a screen with instances of its own.
#pragma once

class Catalogues;
class CurrentPrinter;
class SignedInUser;

struct AppServices {
    SignedInUser &user;
    CurrentPrinter &printer;
    Catalogues &catalogues;

    // The application's: the ones the sign-in, the print road and the catalogue loads change.
    static AppServices application();
};
