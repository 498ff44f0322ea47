# Loaded first by the peers benchmark (it puts this folder first on PYTHONPATH)
# so that Debian's Ren'Py 8.0.3 runs on Python 3.11: that Ren'Py builds ASTs
# whose end positions lie before their starts, which Python 3.11's compile()
# refuses ("AST node line range ... is not valid"). Every node gets end
# positions at or after its start; nothing else changes.
import ast
import builtins

_compile = builtins.compile


def _mend_positions(tree):
    for node in ast.walk(tree):
        lineno = getattr(node, "lineno", None)
        if lineno is None:
            continue
        col = getattr(node, "col_offset", 0) or 0
        end_lineno = getattr(node, "end_lineno", None)
        if end_lineno is None or end_lineno < lineno:
            node.end_lineno = lineno
            node.end_col_offset = col
        elif end_lineno == lineno and (getattr(node, "end_col_offset", None) is None or node.end_col_offset < col):
            node.end_col_offset = col


def compile(source, *args, **kwargs):  # noqa: A001 - stands in for the built-in
    if isinstance(source, ast.AST):
        _mend_positions(source)
    return _compile(source, *args, **kwargs)


builtins.compile = compile
