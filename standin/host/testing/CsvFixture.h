#ifndef KORV_STANDIN_TESTING_CSVFIXTURE_H
#define KORV_STANDIN_TESTING_CSVFIXTURE_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvTest
{
// The rows of a committed CSV fixture as text fields: empty lines, '#' lines and the
// column line are skipped; a line ending in ',' keeps its empty last field. `opened`
// tells whether the file could be read at all.
inline std::vector<std::vector<std::string>> readCsvRows(const std::string& path, bool* opened = nullptr)
{
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  if (opened != nullptr)
    *opened = in.good();
  std::string line;
  bool columns = true;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    if (columns)
    {
      columns = false;
      continue;
    }
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, ','))
      fields.push_back(field);
    if (line.back() == ',')
      fields.push_back("");
    rows.push_back(fields);
  }
  return rows;
}
}  // namespace korvTest

#endif
