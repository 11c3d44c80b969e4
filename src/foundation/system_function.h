#pragma once

class C_box;
class C_function_table;

// A numbered system function of the controller: menu entries, shortcuts and other parts of the
// program call it by number through C_function_table::call. The result is 0 for success, 1 for
// done without a message, any other value the number of a message the controller shows.
class C_system_function
{
public:
    C_system_function() = default;
    // A function that calls back into the controller keeps it as its context.
    explicit C_system_function(C_function_table *context) : context(context) {}
    virtual ~C_system_function() = default;
    C_system_function(const C_system_function &) = delete;
    C_system_function &operator=(const C_system_function &) = delete;

    // The base has nothing to do and answers message 34.
    virtual int execute(int code, const char *text);
    // The call with a box in place of the text, for the functions that work on a region; the
    // others run as called without a text.
    virtual int executeWithBox(int code, const C_box &box);

    C_function_table *getContext() const { return context; }

private:
    C_function_table *context = nullptr;
};

// A function that does nothing and answers 0.
class D_no_operation : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int, const char *) override { return 0; }
};

class C_document;

// A system function that owns a text list window (C_document). The window registers itself in
// its owner's document pointer when it is built and clears it when it goes; it calls the owner
// back when the user closes it, ends a line edit, or presses a key or a mouse button over it.
// The owner's defaults do nothing.
class C_system_module : public C_system_function
{
public:
    using C_system_function::C_system_function;

    // The window asks to be closed (its end button or its close box).
    virtual void closeDocument() {}
    // A line edit of the window ended with this key code.
    virtual void editFinished(int) {}
    // A key (code up to 999) or a mouse button (1001 to 1003) with the column and line under
    // the pointer.
    virtual void documentInput(int, int, int) {}

    C_document *getDocument() const { return document; }
    void setDocument(C_document *window) { document = window; }

private:
    C_document *document = nullptr;
};
