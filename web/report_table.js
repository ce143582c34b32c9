// The class report's table sorted by any column: a heading's button sorts
// the rows by its column's keys (each cell's data-key, numbers as numbers),
// again to turn the order round; cells without a key go last either way, and
// rows alike keep the order of the names. The report's page runs it on
// itself (app/class_report writes this file into it), the lesson's page on
// the report it shows (report_view.js). The order shown is the order printed.
'use strict';

function sortableReportTable(root) {
  const table = root.querySelector('table.pupils');
  if (!table) return;
  const heads = [...table.tHead.rows[0].cells];
  const body = table.tBodies[0];
  const keyOf = (row, column) => row.cells[column].dataset.key;
  const compare = (a, b) => {
    const x = Number(a);
    const y = Number(b);
    if (a !== '' && b !== '' && !Number.isNaN(x) && !Number.isNaN(y)) return x - y;
    return a < b ? -1 : a > b ? 1 : 0;
  };
  heads.forEach((head, column) => {
    const button = head.querySelector('button');
    if (!button) return;
    button.addEventListener('click', () => {
      const up = head.getAttribute('aria-sort') !== 'ascending';
      for (const other of heads) other.removeAttribute('aria-sort');
      head.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      const rows = [...body.rows].sort((a, b) => {
        const x = keyOf(a, column);
        const y = keyOf(b, column);
        if ((x === '') !== (y === '')) return x === '' ? 1 : -1;
        return (up ? compare(x, y) : compare(y, x)) || compare(keyOf(a, 0), keyOf(b, 0));
      });
      body.append(...rows);
    });
  });
}
