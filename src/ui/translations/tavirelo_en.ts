<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name>tav::Messages</name>
    <message>
        <source>desbordamiento (un número excede el mayor valor representable)</source>
        <translation>overflow (a number exceeds the largest value that can be represented)</translation>
    </message>
    <message>
        <source>división por cero</source>
        <translation>division by zero</translation>
    </message>
    <message>
        <source>operación no válida (0/0, logaritmo de cero o de un número negativo, o un valor no numérico)</source>
        <translation>invalid operation (0/0, logarithm of zero or of a negative number, or a value that is not a number)</translation>
    </message>
    <message>
        <source>operación no válida</source>
        <translation>invalid operation</translation>
    </message>
    <message>
        <source>campo de la presión</source>
        <translation>pressure field</translation>
    </message>
    <message>
        <source>campo de la temperatura</source>
        <translation>temperature field</translation>
    </message>
    <message>
        <source>punto de rocío de la alimentación</source>
        <translation>dew point of the feed</translation>
    </message>
    <message>
        <source>búsqueda de la temperatura de mínima conversión</source>
        <translation>search for the temperature of minimum conversion</translation>
    </message>
    <message>
        <source>punto de rocío en el mínimo</source>
        <translation>dew point at the minimum</translation>
    </message>
    <message>
        <source>equilibrio a la temperatura y presión especificadas</source>
        <translation>equilibrium at the specified temperature and pressure</translation>
    </message>
    <message>
        <source>punto de rocío a la temperatura y presión especificadas</source>
        <translation>dew point at the specified temperature and pressure</translation>
    </message>
    <message>
        <source>tabla de conversión</source>
        <translation>conversion table</translation>
    </message>
    <message>
        <source>resolución del equilibrio</source>
        <translation>equilibrium solve</translation>
    </message>
    <message>
        <source>suma</source>
        <translation>addition</translation>
    </message>
    <message>
        <source>resta</source>
        <translation>subtraction</translation>
    </message>
    <message>
        <source>multiplicación</source>
        <translation>multiplication</translation>
    </message>
    <message>
        <source>división</source>
        <translation>division</translation>
    </message>
    <message>
        <source>cambio de signo</source>
        <translation>negation</translation>
    </message>
    <message>
        <source>comparación</source>
        <translation>comparison</translation>
    </message>
    <message>
        <source>exponencial</source>
        <translation>exponential</translation>
    </message>
    <message>
        <source>logaritmo natural</source>
        <translation>natural logarithm</translation>
    </message>
    <message>
        <source>valor absoluto</source>
        <translation>absolute value</translation>
    </message>
    <message>
        <source>paso a doble precisión</source>
        <translation>rounding to double precision</translation>
    </message>
    <message>
        <source>texto del número</source>
        <translation>number text</translation>
    </message>
    <message>
        <source>texto del campo</source>
        <translation>field text</translation>
    </message>
    <message>
        <source>paso interno «%1»</source>
        <translation>internal step “%1”</translation>
    </message>
    <message>
        <source>No se encontró el banco de datos &quot;%1&quot;. Se buscó en:%2

Copie el banco de datos que acompaña al programa en la carpeta de trabajo
%3
y vuelva a calcular.</source>
        <translation>The data bank &quot;%1&quot; was not found. It was looked for in:%2

Copy the data bank that comes with the program into the working folder
%3
and calculate again.</translation>
    </message>
    <message>
        <source>No se pudo leer el banco de datos &quot;%1&quot;.

Causa: %2</source>
        <translation>The data bank &quot;%1&quot; could not be read.

Cause: %2</translation>
    </message>
    <message>
        <source>No se pudo completar el cálculo en la carpeta de trabajo
%1

Causa: %2</source>
        <translation>The calculation could not be completed in the working folder
%1

Cause: %2</translation>
    </message>
    <message>
        <source>Fallo numérico: %1.

Dónde: %2</source>
        <translation>Numeric failure: %1.

Where: %2</translation>
    </message>
    <message>
        <source>Dato no válido: %1</source>
        <translation>Invalid input: %1</translation>
    </message>
    <message>
        <source>No hay memoria suficiente para terminar la operación.</source>
        <translation>There is not enough memory to finish the operation.</translation>
    </message>
    <message>
        <source>Error inesperado: %1</source>
        <translation>Unexpected error: %1</translation>
    </message>
    <message>
        <source>Error inesperado de causa desconocida.</source>
        <translation>Unexpected error of unknown cause.</translation>
    </message>
    <message>
        <source>%1: se esperaba un número real.</source>
        <translation>%1: a real number was expected.</translation>
    </message>
</context>
<context>
    <name>tav::TChartWindow</name>
    <message>
        <source>Temperatura (°C)</source>
        <translation>Temperature (°C)</translation>
    </message>
    <message>
        <source>Gráfico de conversión</source>
        <translation>Conversion chart</translation>
    </message>
    <message>
        <source>Conversión de equilibrio a azufre elemental</source>
        <translation>Equilibrium conversion to elemental sulfur</translation>
    </message>
    <message>
        <source>Conversión (%)</source>
        <translation>Conversion (%)</translation>
    </message>
    <message>
        <source>Fracciones molares de equilibrio</source>
        <translation>Equilibrium mole fractions</translation>
    </message>
    <message>
        <source>Fracción molar (mol/mol)</source>
        <translation>Mole fraction (mol/mol)</translation>
    </message>
    <message>
        <source>Resultados del cálculo</source>
        <translation>Results of the calculation</translation>
    </message>
    <message>
        <source>Especie</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>% húmedo</source>
        <translation>% wet</translation>
    </message>
    <message>
        <source>% seco</source>
        <translation>% dry</translation>
    </message>
    <message>
        <source>Composición del gas a la T especificada (% molar):</source>
        <translation>Gas composition at the specified T (mol %):</translation>
    </message>
    <message>
        <source>&amp;Guardar imagen…</source>
        <translation>&amp;Save image…</translation>
    </message>
    <message>
        <source>&amp;Cerrar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Sin resultados: pulse «Calcular» en la ventana principal.</source>
        <translation>No results: press “Calculate” in the main window.</translation>
    </message>
    <message>
        <source>Calculando las curvas…</source>
        <translation>Calculating the curves…</translation>
    </message>
    <message>
        <source>No se pudieron calcular las curvas. %1</source>
        <translation>The curves could not be calculated. %1</translation>
    </message>
    <message>
        <source>Pase el ratón sobre una curva para ver sus valores.</source>
        <translation>Move the mouse over a curve to see its values.</translation>
    </message>
    <message>
        <source>%1 de %2 temperaturas sin solución (huecos en las curvas).</source>
        <translation>%1 of %2 temperatures without a solution (gaps in the curves).</translation>
    </message>
    <message>
        <source>Conversión de equilibrio a azufre elemental a %1 atm, sin restricciones</source>
        <translation>Equilibrium conversion to elemental sulfur at %1 atm, without restrictions</translation>
    </message>
    <message>
        <source>Fracciones molares de equilibrio a %1 atm, sin restricciones</source>
        <translation>Equilibrium mole fractions at %1 atm, without restrictions</translation>
    </message>
    <message>
        <source>Conversión de equilibrio</source>
        <translation>Equilibrium conversion</translation>
    </message>
    <message>
        <source>Tabla del informe (con las restricciones)</source>
        <translation>Report table (with the restrictions)</translation>
    </message>
    <message>
        <source>Tabla del informe</source>
        <translation>Report table</translation>
    </message>
    <message>
        <source>Tabla del informe: T = %1 °C, conversión = %2 %</source>
        <translation>Report table: T = %1 °C, conversion = %2 %</translation>
    </message>
    <message>
        <source>Mínimo: %1, %2 %</source>
        <translation>Minimum: %1, %2 %</translation>
    </message>
    <message>
        <source>Mínimo de conversión</source>
        <translation>Conversion minimum</translation>
    </message>
    <message>
        <source>T especificada: %1, %2 % (con restricciones)</source>
        <translation>Specified T: %1, %2 % (with restrictions)</translation>
    </message>
    <message>
        <source>T especificada: %1, %2 %</source>
        <translation>Specified T: %1, %2 %</translation>
    </message>
    <message>
        <source>T especificada</source>
        <translation>Specified T</translation>
    </message>
    <message>
        <source>Todavía no hay resultados.</source>
        <translation>No results yet.</translation>
    </message>
    <message>
        <source>&lt;table cellspacing=&apos;3&apos; width=&apos;100%&apos;&gt;&lt;tr&gt;&lt;td&gt;Presión&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;%1 atm&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;T especificada&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;%2&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Conversión a T especificada&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;&lt;b&gt;%3&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;T de conversión mínima&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Conversión mínima&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;&lt;b&gt;%5&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Relación H2S/SO2 del gas&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;&lt;b&gt;%6&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;table cellspacing=&apos;3&apos; width=&apos;100%&apos;&gt;&lt;tr&gt;&lt;td&gt;Pressure&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;%1 atm&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Specified T&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;%2&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Conversion at the specified T&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;&lt;b&gt;%3&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;T of minimum conversion&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Minimum conversion&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;&lt;b&gt;%5&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;H2S/SO2 ratio of the gas&lt;/td&gt;&lt;td align=&apos;right&apos;&gt;&lt;b&gt;%6&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
    <message>
        <source>T = %1 °C, conversión = %2 %</source>
        <translation>T = %1 °C, conversion = %2 %</translation>
    </message>
    <message>
        <source>T = %1 °C, %2: fracción molar = %3</source>
        <translation>T = %1 °C, %2: mole fraction = %3</translation>
    </message>
    <message>
        <source>Guardar imagen</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>Imagen PNG (*.png);;Imagen SVG (*.svg)</source>
        <translation>PNG image (*.png);;SVG image (*.svg)</translation>
    </message>
    <message>
        <source>la imagen no se pudo dibujar</source>
        <translation>the image could not be drawn</translation>
    </message>
    <message>
        <source>No se pudo guardar la imagen
%1

%2</source>
        <translation>The image could not be saved
%1

%2</translation>
    </message>
</context>
<context>
    <name>tav::TForm1</name>
    <message>
        <source>Casos de Tavirelo (*.json);;Todos los archivos (*)</source>
        <translation>Tavirelo cases (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>&amp;Editar</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Terminar</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Calcular</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>&amp;Ayuda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Archivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Abrir caso…</source>
        <translation>Open case…</translation>
    </message>
    <message>
        <source>Guardar caso</source>
        <translation>Save case</translation>
    </message>
    <message>
        <source>Guardar caso como…</source>
        <translation>Save case as…</translation>
    </message>
    <message>
        <source>Guardar informe…</source>
        <translation>Save report…</translation>
    </message>
    <message>
        <source>Exportar resultados (CSV)…</source>
        <translation>Export results (CSV)…</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Ver</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Gráfico de conversión…</source>
        <translation>Conversion chart…</translation>
    </message>
    <message>
        <source>Cá&amp;lculos</source>
        <translation>Ca&amp;lculations</translation>
    </message>
    <message>
        <source>Horno adiabático…</source>
        <translation>Adiabatic furnace…</translation>
    </message>
    <message>
        <source>Tren Claus…</source>
        <translation>Claus train…</translation>
    </message>
    <message>
        <source>A&amp;yuda</source>
        <translation>Hel&amp;p</translation>
    </message>
    <message>
        <source>Contenido</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Acerca de Tavirelo</source>
        <translation>About Tavirelo</translation>
    </message>
    <message>
        <source>No se puede calcular.

%1</source>
        <translation>Cannot calculate.

%1</translation>
    </message>
    <message>
        <source>No se puede guardar el caso.

%1</source>
        <translation>Cannot save the case.

%1</translation>
    </message>
    <message>
        <source>El caso guarda datos del tren que no se pueden usar; la ventana «Tren Claus» muestra en su lugar los valores por defecto.

%1</source>
        <translation>The case holds train data that cannot be used; the “Claus train” window shows the default values instead.

%1</translation>
    </message>
    <message>
        <source>El caso guarda datos del horno que no se pueden usar; la ventana «Horno adiabático» muestra en su lugar los valores por defecto.

%1</source>
        <translation>The case holds furnace data that cannot be used; the “Adiabatic furnace” window shows the default values instead.

%1</translation>
    </message>
    <message>
        <source>No se pudo abrir el caso
%1

%2</source>
        <translation>The case could not be opened
%1

%2</translation>
    </message>
    <message>
        <source>No se pudo guardar el caso
%1

%2</source>
        <translation>The case could not be saved
%1

%2</translation>
    </message>
    <message>
        <source>El caso tiene cambios sin guardar.
¿Desea guardarlos?</source>
        <translation>The case has unsaved changes.
Do you want to save them?</translation>
    </message>
    <message>
        <source>El caso «%1» tiene cambios sin guardar.
¿Desea guardarlos?</source>
        <translation>The case “%1” has unsaved changes.
Do you want to save them?</translation>
    </message>
    <message>
        <source>&amp;Guardar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;No guardar</source>
        <translation>Do&amp;n’t save</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>No se pudo guardar %1
%2

%3</source>
        <translation>Could not save %1
%2

%3</translation>
    </message>
    <message>
        <source>Abrir caso</source>
        <translation>Open case</translation>
    </message>
    <message>
        <source>Guardar caso como</source>
        <translation>Save case as</translation>
    </message>
    <message>
        <source>Guardar informe</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Informes de texto (*.txt);;Todos los archivos (*)</source>
        <translation>Text reports (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>el informe</source>
        <translation>the report</translation>
    </message>
    <message>
        <source>Exportar resultados (CSV)</source>
        <translation>Export results (CSV)</translation>
    </message>
    <message>
        <source>Tablas CSV (*.csv);;Todos los archivos (*)</source>
        <translation>CSV tables (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>los resultados</source>
        <translation>the results</translation>
    </message>
    <message>
        <source>Tavirelo %1

Equilibrio químico de los gases del horno de reacción de una unidad Claus de recuperación de azufre, por minimización de la energía libre de Gibbs (potenciales de los elementos), con hasta cinco especies de cantidad fija (equilibrio modificado).</source>
        <translation>Tavirelo %1

Chemical equilibrium of the reaction furnace gases of a Claus sulfur recovery unit, by minimisation of the Gibbs free energy (element potentials), with up to five species of fixed amount (modified equilibrium).</translation>
    </message>
    <message>
        <source>Cálculo del equilibrio químico modificado</source>
        <translation>Modified chemical equilibrium calculation</translation>
    </message>
    <message>
        <source>Estudio de incertidumbre…</source>
        <translation>Uncertainty study…</translation>
    </message>
</context>
<context>
    <name>tav::TForm2</name>
    <message>
        <source>Moles en equilibrio químico</source>
        <translation>Moles in chemical equilibrium</translation>
    </message>
    <message>
        <source>Componente             Moles</source>
        <translation>Component              Moles</translation>
    </message>
    <message>
        <source>Restricciones en minimización de</source>
        <translation>Restrictions on minimising the</translation>
    </message>
    <message>
        <source>Energía libre de Gibbs</source>
        <translation>Gibbs free energy</translation>
    </message>
    <message>
        <source>Componente       Restricción </source>
        <translation>Component        Restriction </translation>
    </message>
    <message>
        <source>&amp;Terminar</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Moles de %1: se esperaba un número real en lugar de &quot;%2&quot;; se conserva el valor anterior (%3).</source>
        <translation>Moles of %1: a real number was expected instead of &quot;%2&quot;; the previous value is kept (%3).</translation>
    </message>
    <message>
        <source>Restricción de %1: se esperaba un número real en lugar de &quot;%2&quot;; se conserva el valor anterior (%3).</source>
        <translation>Restriction of %1: a real number was expected instead of &quot;%2&quot;; the previous value is kept (%3).</translation>
    </message>
</context>
<context>
    <name>tav::THelpWindow</name>
    <message>
        <source>Ayuda de Tavirelo</source>
        <translation>Tavirelo help</translation>
    </message>
    <message>
        <source>&amp;Contenido</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>A&amp;trás</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>Ce&amp;rrar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>&lt;h2&gt;No se encontró la ayuda&lt;/h2&gt;&lt;p&gt;El documento &lt;b&gt;%1&lt;/b&gt; no está junto al programa ni en &lt;b&gt;%2&lt;/b&gt;.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;The help was not found&lt;/h2&gt;&lt;p&gt;The document &lt;b&gt;%1&lt;/b&gt; is neither beside the program nor in &lt;b&gt;%2&lt;/b&gt;.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>tav::TOperatingDialog</name>
    <message>
        <source>Aire para H2S/SO2 en cola =</source>
        <translation>Air for tail-gas H2S/SO2 =</translation>
    </message>
    <message>
        <source>Aire para H2S/SO2 =</source>
        <translation>Air for H2S/SO2 =</translation>
    </message>
    <message>
        <source>Operación del tren</source>
        <translation>Train operation</translation>
    </message>
    <message>
        <source>en la entrada del 1.er convertidor</source>
        <translation>at the 1st converter&apos;s inlet</translation>
    </message>
    <message>
        <source>en el gas de cola (analizador)</source>
        <translation>in the tail gas (analyser)</translation>
    </message>
    <message>
        <source>Aire: relación H2S/SO2</source>
        <translation>Air: H2S/SO2 ratio</translation>
    </message>
    <message>
        <source>Objetivo:</source>
        <translation>Target:</translation>
    </message>
    <message>
        <source>De 1 (todo el gas ácido al horno) a 1/3; el resto va a la entrada del primer convertidor.</source>
        <translation>From 1 (all the acid gas to the furnace) to 1/3; the rest goes to the first converter&apos;s inlet.</translation>
    </message>
    <message>
        <source>= horno</source>
        <translation>= furnace</translation>
    </message>
    <message>
        <source>= gas ácido</source>
        <translation>= acid gas</translation>
    </message>
    <message>
        <source>Horno</source>
        <translation>Furnace</translation>
    </message>
    <message>
        <source>Fracción del gas ácido al horno:</source>
        <translation>Acid gas fraction to the furnace:</translation>
    </message>
    <message>
        <source>Gas ácido, entrada (°C):</source>
        <translation>Acid gas inlet (°C):</translation>
    </message>
    <message>
        <source>Aire, entrada (°C):</source>
        <translation>Air inlet (°C):</translation>
    </message>
    <message>
        <source>Aproximación al equilibrio (K):</source>
        <translation>Approach to equilibrium (K):</translation>
    </message>
    <message>
        <source>Convertidores</source>
        <translation>Converters</translation>
    </message>
    <message>
        <source>Convertidor %1</source>
        <translation>Converter %1</translation>
    </message>
    <message>
        <source>Sin hidrólisis</source>
        <translation>No hydrolysis</translation>
    </message>
    <message>
        <source>Alúmina</source>
        <translation>Alumina</translation>
    </message>
    <message>
        <source>Titania</source>
        <translation>Titania</translation>
    </message>
    <message>
        <source>Otra</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Hidrólisis COS/CS2 en el 1.er convertidor:</source>
        <translation>COS/CS2 hydrolysis in the 1st converter:</translation>
    </message>
    <message>
        <source>Advertencias</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>Llama estable (°C):</source>
        <translation>Stable flame (°C):</translation>
    </message>
    <message>
        <source>Destrucción del amoníaco (°C):</source>
        <translation>Ammonia destruction (°C):</translation>
    </message>
    <message>
        <source>NH3 a la salida del horno, máx. (ppmv):</source>
        <translation>NH3 leaving the furnace, max. (ppmv):</translation>
    </message>
    <message>
        <source>Margen al punto de rocío (K):</source>
        <translation>Dew-point margin (K):</translation>
    </message>
    <message>
        <source>Desvío de H2S/SO2 en cola, máx. (fracción):</source>
        <translation>Tail-gas H2S/SO2 deviation, max. (fraction):</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>debe estar entre -73.15 y 2226.85 °C, no %1</source>
        <translation>must be between -73.15 and 2226.85 °C, not %1</translation>
    </message>
    <message>
        <source>debe estar entre 0 y 500 K, no %1</source>
        <translation>must be between 0 and 500 K, not %1</translation>
    </message>
    <message>
        <source>Objetivo H2S/SO2</source>
        <translation>H2S/SO2 target</translation>
    </message>
    <message>
        <source>debe ser un número mayor que 0, no %1</source>
        <translation>must be a number above 0, not %1</translation>
    </message>
    <message>
        <source>Hidrólisis COS/CS2</source>
        <translation>COS/CS2 hydrolysis</translation>
    </message>
    <message>
        <source>debe ser al menos 0 y menor que 1, no %1</source>
        <translation>must be at least 0 and below 1, not %1</translation>
    </message>
    <message>
        <source>Fracción del gas ácido al horno</source>
        <translation>Acid gas fraction to the furnace</translation>
    </message>
    <message>
        <source>debe estar entre 1/3 y 1 (se puede escribir 1/3), no %1</source>
        <translation>must be between 1/3 and 1 (1/3 may be written as such), not %1</translation>
    </message>
    <message>
        <source>Gas ácido, entrada</source>
        <translation>Acid gas inlet</translation>
    </message>
    <message>
        <source>Aire, entrada</source>
        <translation>Air inlet</translation>
    </message>
    <message>
        <source>Aproximación del horno</source>
        <translation>Furnace approach</translation>
    </message>
    <message>
        <source>Aproximación del convertidor %1</source>
        <translation>Approach of converter %1</translation>
    </message>
    <message>
        <source>Llama estable</source>
        <translation>Stable flame</translation>
    </message>
    <message>
        <source>Destrucción del amoníaco</source>
        <translation>Ammonia destruction</translation>
    </message>
    <message>
        <source>NH3 a la salida del horno</source>
        <translation>NH3 leaving the furnace</translation>
    </message>
    <message>
        <source>debe ser un número de al menos 0, no %1</source>
        <translation>must be a number of at least 0, not %1</translation>
    </message>
    <message>
        <source>Margen al punto de rocío</source>
        <translation>Dew-point margin</translation>
    </message>
    <message>
        <source>Desvío de H2S/SO2 en cola</source>
        <translation>Tail-gas H2S/SO2 deviation</translation>
    </message>
</context>
<context>
    <name>tav::TPlantView</name>
    <message>
        <source>Divisor de flujo</source>
        <translation>Flow splitter</translation>
    </message>
    <message>
        <source>Horno</source>
        <translation>Furnace</translation>
    </message>
    <message>
        <source>Caldera</source>
        <translation>Boiler</translation>
    </message>
    <message>
        <source>Condensador %1</source>
        <translation>Condenser %1</translation>
    </message>
    <message>
        <source>Mezclador</source>
        <translation>Mixer</translation>
    </message>
    <message>
        <source>Recalentador %1</source>
        <translation>Reheater %1</translation>
    </message>
    <message>
        <source>Convertidor %1</source>
        <translation>Converter %1</translation>
    </message>
    <message>
        <source>Hidrogenación</source>
        <translation>Hydrogenation</translation>
    </message>
    <message>
        <source>Enfriamiento (quench)</source>
        <translation>Quench</translation>
    </message>
    <message>
        <source>Absorbedor y regenerador</source>
        <translation>Absorber and regenerator</translation>
    </message>
    <message>
        <source>Incinerador</source>
        <translation>Incinerator</translation>
    </message>
    <message>
        <source>Divisor</source>
        <translation>Splitter</translation>
    </message>
    <message>
        <source>Cond. %1</source>
        <translation>Cond. %1</translation>
    </message>
    <message>
        <source>Recal. %1</source>
        <translation>Reh. %1</translation>
    </message>
    <message>
        <source>Conv. %1</source>
        <translation>Conv. %1</translation>
    </message>
    <message>
        <source>Hidrog.</source>
        <translation>Hydrog.</translation>
    </message>
    <message>
        <source>Quench</source>
        <translation>Quench</translation>
    </message>
    <message>
        <source>Amina</source>
        <translation>Amine</translation>
    </message>
    <message>
        <source>Incin.</source>
        <translation>Incin.</translation>
    </message>
    <message>
        <source>Gas ácido</source>
        <translation>Acid gas</translation>
    </message>
    <message>
        <source>Aire al horno</source>
        <translation>Air to the furnace</translation>
    </message>
    <message>
        <source>Gas ácido al horno</source>
        <translation>Acid gas to the furnace</translation>
    </message>
    <message>
        <source>Gas ácido en derivación</source>
        <translation>Bypassed acid gas</translation>
    </message>
    <message>
        <source>Hidrógeno exterior</source>
        <translation>Outside hydrogen</translation>
    </message>
    <message>
        <source>Agua ácida</source>
        <translation>Sour water</translation>
    </message>
    <message>
        <source>Gas tratado</source>
        <translation>Treated gas</translation>
    </message>
    <message>
        <source>Reciclo al horno</source>
        <translation>Recycle to the furnace</translation>
    </message>
    <message>
        <source>Combustible (CH4)</source>
        <translation>Fuel (CH4)</translation>
    </message>
    <message>
        <source>Aire al incinerador</source>
        <translation>Air to the incinerator</translation>
    </message>
    <message>
        <source>Gases de chimenea</source>
        <translation>Flue gas</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>T (%1)</source>
        <translation>T (%1)</translation>
    </message>
    <message>
        <source>P (%1)</source>
        <translation>P (%1)</translation>
    </message>
    <message>
        <source>Total (%1)</source>
        <translation>Total (%1)</translation>
    </message>
    <message>
        <source>Gas ácido (unidad del caso)</source>
        <translation>Acid gas (case unit)</translation>
    </message>
    <message>
        <source>Azufre alimentado</source>
        <translation>Sulfur fed</translation>
    </message>
    <message>
        <source>Azufre producido</source>
        <translation>Sulfur made</translation>
    </message>
    <message>
        <source>Recuperación del tren</source>
        <translation>Train recovery</translation>
    </message>
    <message>
        <source>Recuperación global</source>
        <translation>Overall recovery</translation>
    </message>
    <message>
        <source>Temperatura del horno</source>
        <translation>Furnace temperature</translation>
    </message>
    <message>
        <source>Aire al horno (normal)</source>
        <translation>Air to the furnace (normal)</translation>
    </message>
    <message>
        <source>Chimenea: temperatura</source>
        <translation>Stack: temperature</translation>
    </message>
    <message>
        <source>Chimenea: combustible CH4</source>
        <translation>Stack: CH4 fuel</translation>
    </message>
    <message>
        <source>Chimenea: aire</source>
        <translation>Stack: air</translation>
    </message>
    <message>
        <source>Chimenea: SO2</source>
        <translation>Stack: SO2</translation>
    </message>
    <message>
        <source>Chimenea: SO2 en seco</source>
        <translation>Stack: SO2 dry</translation>
    </message>
    <message>
        <source>Chimenea: SO2 en seco al 0 % O2</source>
        <translation>Stack: SO2 dry at 0 % O2</translation>
    </message>
    <message>
        <source>Chimenea: O2 en seco</source>
        <translation>Stack: O2 dry</translation>
    </message>
    <message>
        <source>Chimenea</source>
        <translation>Stack</translation>
    </message>
    <message>
        <source>Nota</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>el caso no da flow_unit: la alimentación se lee en kmol/h</source>
        <translation>the case gives no flow_unit: its feed is read as kmol/h</translation>
    </message>
    <message>
        <source>Unidad</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Calor (%1)</source>
        <translation>Heat (%1)</translation>
    </message>
    <message>
        <source>Vapor (%1)</source>
        <translation>Steam (%1)</translation>
    </message>
    <message>
        <source>T vapor (%1)</source>
        <translation>Steam T (%1)</translation>
    </message>
    <message>
        <source>Azufre (%1)</source>
        <translation>Sulfur (%1)</translation>
    </message>
</context>
<context>
    <name>tav::TStudyWindow</name>
    <message>
        <source>Presión (atm)</source>
        <translation>Pressure (atm)</translation>
    </message>
    <message>
        <source>Entrada al horno (°C)</source>
        <translation>Furnace inlet (°C)</translation>
    </message>
    <message>
        <source>Pérdida de calor (%)</source>
        <translation>Heat loss (%)</translation>
    </message>
    <message>
        <source>O2 del oxidante (fracción)</source>
        <translation>O2 in the oxidant (fraction)</translation>
    </message>
    <message>
        <source>Aire para H2S/SO2 =</source>
        <translation>Air for H2S/SO2 =</translation>
    </message>
    <message>
        <source>Caldera, salida (°C)</source>
        <translation>Boiler outlet (°C)</translation>
    </message>
    <message>
        <source>Estudio de incertidumbre</source>
        <translation>Uncertainty study</translation>
    </message>
    <message>
        <source>Magnitud</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Valor del caso</source>
        <translation>Case value</translation>
    </message>
    <message>
        <source>Distribución</source>
        <translation>Distribution</translation>
    </message>
    <message>
        <source>σ</source>
        <translation>σ</translation>
    </message>
    <message>
        <source>Inferior</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>Moda</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Superior</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>Tren Claus</source>
        <translation>Claus train</translation>
    </message>
    <message>
        <source>Muestras:</source>
        <translation>Samples:</translation>
    </message>
    <message>
        <source>Semilla:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Cálculo:</source>
        <translation>Calculation:</translation>
    </message>
    <message>
        <source>&amp;Calcular</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>C&amp;ancelar</source>
        <translation>C&amp;ancel</translation>
    </message>
    <message>
        <source>&amp;Exportar CSV…</source>
        <translation>&amp;Export CSV…</translation>
    </message>
    <message>
        <source>C&amp;errar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Cifra</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>P5</source>
        <translation>P5</translation>
    </message>
    <message>
        <source>P50</source>
        <translation>P50</translation>
    </message>
    <message>
        <source>P95</source>
        <translation>P95</translation>
    </message>
    <message>
        <source>Recuperación (%)</source>
        <translation>Recovery (%)</translation>
    </message>
    <message>
        <source>SO2 en chimenea (ppmv seco)</source>
        <translation>Stack SO2 (ppmv dry)</translation>
    </message>
    <message>
        <source>Recuperación</source>
        <translation>Recovery</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>SO2 en chimenea</source>
        <translation>Stack SO2</translation>
    </message>
    <message>
        <source>ppmv seco</source>
        <translation>ppmv dry</translation>
    </message>
    <message>
        <source>Alimento: %1 (mol)</source>
        <translation>Feed: %1 (mol)</translation>
    </message>
    <message>
        <source>fija</source>
        <translation>fixed</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>uniforme</source>
        <translation>uniform</translation>
    </message>
    <message>
        <source>triangular</source>
        <translation>triangular</translation>
    </message>
    <message>
        <source>«%1»: %2 debe ser un número, no «%3».</source>
        <translation>“%1”: %2 must be a number, not “%3”.</translation>
    </message>
    <message>
        <source>«%1»: la desviación típica no puede ser negativa (%2).</source>
        <translation>“%1”: the standard deviation cannot be negative (%2).</translation>
    </message>
    <message>
        <source>el límite inferior</source>
        <translation>the lower bound</translation>
    </message>
    <message>
        <source>la moda</source>
        <translation>the mode</translation>
    </message>
    <message>
        <source>el límite superior</source>
        <translation>the upper bound</translation>
    </message>
    <message>
        <source>«%1»: el límite inferior (%2) es mayor que el superior (%3).</source>
        <translation>“%1”: the lower bound (%2) is greater than the upper bound (%3).</translation>
    </message>
    <message>
        <source>«%1»: la moda (%2) debe estar entre el límite inferior (%3) y el superior (%4).</source>
        <translation>“%1”: the mode (%2) must lie between the lower bound (%3) and the upper bound (%4).</translation>
    </message>
    <message>
        <source>Calculando %1 muestras…</source>
        <translation>Calculating %1 samples…</translation>
    </message>
    <message>
        <source>Cancelado: %1 de %2 muestras calculadas; se muestran y exportan las calculadas.</source>
        <translation>Cancelled: %1 of %2 samples calculated; those calculated are shown and exported.</translation>
    </message>
    <message>
        <source>%1 muestras calculadas.</source>
        <translation>%1 samples calculated.</translation>
    </message>
    <message>
        <source>Sin recuperación: %1 (su estado y mensaje, en el CSV).</source>
        <translation>Without a recovery: %1 (their status and message in the CSV).</translation>
    </message>
    <message>
        <source>muestras</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>Exportar el estudio (CSV)</source>
        <translation>Export the study (CSV)</translation>
    </message>
    <message>
        <source>Tablas CSV (*.csv);;Todos los archivos (*)</source>
        <translation>CSV tables (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>No se pudo guardar el estudio
%1

%2</source>
        <translation>The study could not be saved
%1

%2</translation>
    </message>
    <message>
        <source>Unidad con TGTU</source>
        <translation>Unit with TGTU</translation>
    </message>
    <message>
        <source>Con la unidad de cola, la recuperación es la global y el SO2 el de la chimenea tras ella; sus ajustes, los del caso.</source>
        <translation>With the tail-gas unit, the recovery is the overall one and the SO2 that of the stack after it; its settings are the case’s.</translation>
    </message>
</context>
<context>
    <name>tav::TTgtuDialog</name>
    <message>
        <source>Unidad de cola (TGTU)</source>
        <translation>Tail-gas unit (TGTU)</translation>
    </message>
    <message>
        <source>Por debajo, el SO2 pasaría el reactor: se añade hidrógeno de fuera para mantenerlo.</source>
        <translation>Below it, SO2 would break through the reactor: hydrogen from outside is added to keep it.</translation>
    </message>
    <message>
        <source>Entrada al reactor de hidrogenación (°C):</source>
        <translation>Hydrogenation reactor inlet (°C):</translation>
    </message>
    <message>
        <source>H2 mínimo a la salida (% en volumen, seco):</source>
        <translation>Least H2 at the outlet (% by volume, dry):</translation>
    </message>
    <message>
        <source>Salida del enfriamiento (°C):</source>
        <translation>Quench outlet (°C):</translation>
    </message>
    <message>
        <source>H2S en el gas tratado (ppmv):</source>
        <translation>H2S in the treated gas (ppmv):</translation>
    </message>
    <message>
        <source>CO2 absorbido por la amina (%):</source>
        <translation>CO2 absorbed by the amine (%):</translation>
    </message>
    <message>
        <source>Tambor de reflujo del regenerador (°C):</source>
        <translation>Regenerator reflux drum (°C):</translation>
    </message>
    <message>
        <source>Presión del tambor de reflujo (bar a):</source>
        <translation>Reflux drum pressure (bar a):</translation>
    </message>
    <message>
        <source>El absorbedor es de comportamiento especificado: deja el H2S dado y toma la parte del CO2 dada, nada más.</source>
        <translation>The absorber is of specified performance: it leaves the H2S given and takes the share of the CO2 given, nothing else.</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Entrada al reactor</source>
        <translation>Reactor inlet</translation>
    </message>
    <message>
        <source>H2 mínimo</source>
        <translation>Least H2</translation>
    </message>
    <message>
        <source>Salida del enfriamiento</source>
        <translation>Quench outlet</translation>
    </message>
    <message>
        <source>H2S en el gas tratado</source>
        <translation>H2S in the treated gas</translation>
    </message>
    <message>
        <source>CO2 absorbido</source>
        <translation>CO2 absorbed</translation>
    </message>
    <message>
        <source>Tambor de reflujo</source>
        <translation>Reflux drum</translation>
    </message>
    <message>
        <source>Presión del tambor de reflujo</source>
        <translation>Reflux drum pressure</translation>
    </message>
    <message>
        <source>Unidad de cola</source>
        <translation>Tail-gas unit</translation>
    </message>
</context>
<context>
    <name>tav::TTrainDialog</name>
    <message>
        <source>no hallada</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>sin vapor de azufre</source>
        <translation>no sulfur vapour</translation>
    </message>
    <message>
        <source>Etapas</source>
        <translation>Stages</translation>
    </message>
    <message>
        <source>Gráficos</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Unidad de cola (TGTU)</source>
        <translation>Tail-gas unit (TGTU)</translation>
    </message>
    <message>
        <source>Hidrogenación, enfriamiento y absorción con amina tras el tren, y el gas ácido absorbido devuelto al horno.</source>
        <translation>Hydrogenation, quench and amine absorption after the train, and the absorbed acid gas sent back to the furnace.</translation>
    </message>
    <message>
        <source>Caudal en:</source>
        <translation>Flow in:</translation>
    </message>
    <message>
        <source>Unidades:</source>
        <translation>Units:</translation>
    </message>
    <message>
        <source>&amp;Imprimir…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>Exportar &amp;PDF…</source>
        <translation>Export &amp;PDF…</translation>
    </message>
    <message>
        <source>Corrientes</source>
        <translation>Streams</translation>
    </message>
    <message>
        <source>Calor y chimenea</source>
        <translation>Heat and stack</translation>
    </message>
    <message>
        <source>Diagrama</source>
        <translation>Flowsheet</translation>
    </message>
    <message>
        <source>Recuperación: tren %1 %, global %2 %</source>
        <translation>Recovery: train %1 %, overall %2 %</translation>
    </message>
    <message>
        <source>Imprimir el tren</source>
        <translation>Print the train</translation>
    </message>
    <message>
        <source>Exportar el tren (PDF)</source>
        <translation>Export the train (PDF)</translation>
    </message>
    <message>
        <source>Documentos PDF (*.pdf);;Todos los archivos (*)</source>
        <translation>PDF documents (*.pdf);;All files (*)</translation>
    </message>
    <message>
        <source>No se pudo guardar el informe del tren
%1

%2</source>
        <translation>The train report could not be saved
%1

%2</translation>
    </message>
    <message>
        <source>&amp;Operación…</source>
        <translation>&amp;Operation…</translation>
    </message>
    <message>
        <source>¿&amp;Qué pasa si…?</source>
        <translation>&amp;What if…?</translation>
    </message>
    <message>
        <source>TGTU…</source>
        <translation>TGTU…</translation>
    </message>
    <message>
        <source>Ajustes de la unidad de cola</source>
        <translation>Tail-gas unit settings</translation>
    </message>
    <message>
        <source>Tren Claus</source>
        <translation>Claus train</translation>
    </message>
    <message>
        <source>Convertidores:</source>
        <translation>Converters:</translation>
    </message>
    <message>
        <source>Caldera, salida (°C):</source>
        <translation>Boiler outlet (°C):</translation>
    </message>
    <message>
        <source>Hidrólisis COS/CS2 (1.er conv.):</source>
        <translation>COS/CS2 hydrolysis (1st conv.):</translation>
    </message>
    <message>
        <source>Condensadores (°C):</source>
        <translation>Condensers (°C):</translation>
    </message>
    <message>
        <source>Entrada convertidores (°C):</source>
        <translation>Converter inlets (°C):</translation>
    </message>
    <message>
        <source>Entrada al horno (°C):</source>
        <translation>Furnace inlet (°C):</translation>
    </message>
    <message>
        <source>&amp;Calcular</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>&amp;Exportar CSV…</source>
        <translation>&amp;Export CSV…</translation>
    </message>
    <message>
        <source>C&amp;errar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Recuperación: —</source>
        <translation>Recovery: —</translation>
    </message>
    <message>
        <source>Unidad</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>T entrada (°C)</source>
        <translation>T in (°C)</translation>
    </message>
    <message>
        <source>T salida (°C)</source>
        <translation>T out (°C)</translation>
    </message>
    <message>
        <source>S condensado (mol)</source>
        <translation>S condensed (mol)</translation>
    </message>
    <message>
        <source>% del S</source>
        <translation>% of S</translation>
    </message>
    <message>
        <source>H2S/SO2</source>
        <translation>H2S/SO2</translation>
    </message>
    <message>
        <source>Margen rocío (K)</source>
        <translation>Dew-point margin (K)</translation>
    </message>
    <message>
        <source>Rocío (°C)</source>
        <translation>Dew point (°C)</translation>
    </message>
    <message>
        <source>Caldera</source>
        <translation>Boiler</translation>
    </message>
    <message>
        <source>Condensador %1</source>
        <translation>Condenser %1</translation>
    </message>
    <message>
        <source>Entrada del convertidor %1</source>
        <translation>Converter %1 inlet</translation>
    </message>
    <message>
        <source>Hidrólisis</source>
        <translation>Hydrolysis</translation>
    </message>
    <message>
        <source>Relación H2S/SO2</source>
        <translation>H2S/SO2 ratio</translation>
    </message>
    <message>
        <source>Entrada al horno</source>
        <translation>Furnace inlet</translation>
    </message>
    <message>
        <source>La temperatura de entrada al horno debe estar entre -73.15 y 2226.85 °C.</source>
        <translation>The furnace inlet temperature must be from -73.15 to 2226.85 °C.</translation>
    </message>
    <message>
        <source>La relación H2S/SO2 buscada debe ser mayor que 0.</source>
        <translation>The target H2S/SO2 ratio must be greater than 0.</translation>
    </message>
    <message>
        <source>Presión de la ventana principal</source>
        <translation>Main window’s pressure</translation>
    </message>
    <message>
        <source>Azufre recuperado (% del alimentado)</source>
        <translation>Sulfur recovered (% of that fed)</translation>
    </message>
    <message>
        <source>Temperatura de salida (°C)</source>
        <translation>Outlet temperature (°C)</translation>
    </message>
    <message>
        <source>Azufre recuperado por condensador</source>
        <translation>Sulfur recovered per condenser</translation>
    </message>
    <message>
        <source>% del S alimentado</source>
        <translation>% of the S fed</translation>
    </message>
    <message>
        <source>Temperatura a lo largo del tren</source>
        <translation>Temperature along the train</translation>
    </message>
    <message>
        <source>Unidad (0 = horno)</source>
        <translation>Unit (0 = furnace)</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Recuperación: %1 %</source>
        <translation>Recovery: %1 %</translation>
    </message>
    <message>
        <source>Sin resultado</source>
        <translation>No result</translation>
    </message>
    <message>
        <source>Exportar el tren (CSV)</source>
        <translation>Export the train (CSV)</translation>
    </message>
    <message>
        <source>Tablas CSV (*.csv);;Todos los archivos (*)</source>
        <translation>CSV tables (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>No se pudo guardar el tren
%1

%2</source>
        <translation>The train could not be saved
%1

%2</translation>
    </message>
</context>
<context>
    <name>tav::TWhatIfChart</name>
    <message>
        <source>¿Qué pasa si…? — Tren Claus</source>
        <translation>What if…? — Claus train</translation>
    </message>
    <message>
        <source>&amp;Calcular</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>Variable:</source>
        <translation>Setting:</translation>
    </message>
    <message>
        <source>desde</source>
        <translation>from</translation>
    </message>
    <message>
        <source>hasta</source>
        <translation>to</translation>
    </message>
    <message>
        <source>paso</source>
        <translation>step</translation>
    </message>
    <message>
        <source>Exportar C&amp;SV…</source>
        <translation>Export C&amp;SV…</translation>
    </message>
    <message>
        <source>Exportar &amp;PNG…</source>
        <translation>Export &amp;PNG…</translation>
    </message>
    <message>
        <source>C&amp;errar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Desde</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Hasta</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Paso</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Paso: debe ser mayor que 0, no %1</source>
        <translation>Step: must be above 0, not %1</translation>
    </message>
    <message>
        <source>Elija la variable y el intervalo, y pulse «Calcular».</source>
        <translation>Choose the setting and the range, and press “Calculate”.</translation>
    </message>
    <message>
        <source>Exportar los puntos (CSV)</source>
        <translation>Export the points (CSV)</translation>
    </message>
    <message>
        <source>Tablas CSV (*.csv);;Todos los archivos (*)</source>
        <translation>CSV tables (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Exportar los gráficos (PNG)</source>
        <translation>Export the charts (PNG)</translation>
    </message>
    <message>
        <source>Imágenes PNG (*.png);;Todos los archivos (*)</source>
        <translation>PNG images (*.png);;All files (*)</translation>
    </message>
    <message>
        <source>No se pudo guardar la tabla
%1

%2</source>
        <translation>The table could not be saved
%1

%2</translation>
    </message>
    <message>
        <source>la imagen no se pudo dibujar</source>
        <translation>the image could not be drawn</translation>
    </message>
    <message>
        <source>No se pudo guardar la imagen
%1

%2</source>
        <translation>The image could not be saved
%1

%2</translation>
    </message>
    <message>
        <source>Relación H2S/SO2 objetivo</source>
        <translation>Target H2S/SO2 ratio</translation>
    </message>
    <message>
        <source>Fracción del gas ácido al horno</source>
        <translation>Acid gas fraction to the furnace</translation>
    </message>
    <message>
        <source>Entrada del convertidor %1 (°C)</source>
        <translation>Converter %1 inlet (°C)</translation>
    </message>
    <message>
        <source>Condensador %1 (°C)</source>
        <translation>Condenser %1 (°C)</translation>
    </message>
    <message>
        <source>Caldera, salida (°C)</source>
        <translation>Boiler outlet (°C)</translation>
    </message>
    <message>
        <source>Gas ácido, entrada (°C)</source>
        <translation>Acid gas inlet (°C)</translation>
    </message>
    <message>
        <source>Aire, entrada (°C)</source>
        <translation>Air inlet (°C)</translation>
    </message>
    <message>
        <source>Precalentamiento de gas ácido y aire (°C)</source>
        <translation>Acid gas and air preheat (°C)</translation>
    </message>
    <message>
        <source>Aproximación, todos los convertidores (K)</source>
        <translation>Approach, every converter (K)</translation>
    </message>
    <message>
        <source>Aproximación del convertidor %1 (K)</source>
        <translation>Approach of converter %1 (K)</translation>
    </message>
    <message>
        <source>Aproximación del horno (K)</source>
        <translation>Furnace approach (K)</translation>
    </message>
    <message>
        <source>Hidrólisis COS/CS2 (1.er convertidor)</source>
        <translation>COS/CS2 hydrolysis (1st converter)</translation>
    </message>
    <message>
        <source>Calculando trenes: %1…</source>
        <translation>Calculating trains: %1…</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Recuperación y temperatura del horno</source>
        <translation>Recovery and furnace temperature</translation>
    </message>
    <message>
        <source>Recuperación (%)</source>
        <translation>Recovery (%)</translation>
    </message>
    <message>
        <source>Horno (°C)</source>
        <translation>Furnace (°C)</translation>
    </message>
    <message>
        <source>Gas de cola y chimenea</source>
        <translation>Tail gas and stack</translation>
    </message>
    <message>
        <source>H2S/SO2 en cola</source>
        <translation>Tail-gas H2S/SO2</translation>
    </message>
    <message>
        <source>SO2 en chimenea (ppmv seco, 0 % O2)</source>
        <translation>Stack SO2 (ppmv dry, 0 % O2)</translation>
    </message>
    <message>
        <source>Temperatura del horno (°C)</source>
        <translation>Furnace temperature (°C)</translation>
    </message>
    <message>
        <source>H2S/SO2 en el gas de cola</source>
        <translation>H2S/SO2 in the tail gas</translation>
    </message>
    <message>
        <source>Trenes calculados: %1.</source>
        <translation>Trains calculated: %1.</translation>
    </message>
    <message>
        <source>Puntos sin resultado, que faltan en las curvas: %1.</source>
        <translation>Points without a result, missing from the curves: %1.</translation>
    </message>
    <message>
        <source>SO2 (ppmv)</source>
        <translation>SO2 (ppmv)</translation>
    </message>
</context>
<context>
    <name>tav::TrainReport</name>
    <message>
        <source>Presión</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Unidad del caudal del caso</source>
        <translation>Flow unit of the case</translation>
    </message>
    <message>
        <source>(supuesta)</source>
        <translation>(assumed)</translation>
    </message>
    <message>
        <source>Caudal total de la alimentación</source>
        <translation>Total feed flow</translation>
    </message>
    <message>
        <source>Convertidores</source>
        <translation>Converters</translation>
    </message>
    <message>
        <source>Entrada al horno</source>
        <translation>Furnace inlet</translation>
    </message>
    <message>
        <source>Aire para H2S/SO2</source>
        <translation>Air for H2S/SO2</translation>
    </message>
    <message>
        <source>Caldera, salida</source>
        <translation>Boiler outlet</translation>
    </message>
    <message>
        <source>Condensadores</source>
        <translation>Condensers</translation>
    </message>
    <message>
        <source>Entrada a los convertidores</source>
        <translation>Converter inlets</translation>
    </message>
    <message>
        <source>Hidrólisis COS/CS2 (1.er conv.)</source>
        <translation>COS/CS2 hydrolysis (1st conv.)</translation>
    </message>
    <message>
        <source>Vapor: caldera, condensadores</source>
        <translation>Steam: boiler, condensers</translation>
    </message>
    <message>
        <source>Agua de alimentación</source>
        <translation>Feedwater</translation>
    </message>
    <message>
        <source>Incinerador</source>
        <translation>Incinerator</translation>
    </message>
    <message>
        <source>Unidad de cola (TGTU)</source>
        <translation>Tail-gas unit (TGTU)</translation>
    </message>
    <message>
        <source>sí</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Tren Claus</source>
        <translation>Claus train</translation>
    </message>
    <message>
        <source>Caso: %1</source>
        <translation>Case: %1</translation>
    </message>
    <message>
        <source>(sin guardar)</source>
        <translation>(not saved)</translation>
    </message>
    <message>
        <source>Fecha: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Unidades: %1 (%2, %3, %4, %5, %6)</source>
        <translation>Units: %1 (%2, %3, %4, %5, %6)</translation>
    </message>
    <message>
        <source>Unidad</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Calor (%1)</source>
        <translation>Heat (%1)</translation>
    </message>
    <message>
        <source>Vapor (%1)</source>
        <translation>Steam (%1)</translation>
    </message>
    <message>
        <source>T vapor (%1)</source>
        <translation>Steam T (%1)</translation>
    </message>
    <message>
        <source>Azufre (%1)</source>
        <translation>Sulfur (%1)</translation>
    </message>
    <message>
        <source>Datos</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Azufre, aire y chimenea</source>
        <translation>Sulfur, air and stack</translation>
    </message>
    <message>
        <source>Calor y vapor</source>
        <translation>Heat and steam</translation>
    </message>
    <message>
        <source>Diagrama</source>
        <translation>Flowsheet</translation>
    </message>
    <message>
        <source>Corriente</source>
        <translation>Stream</translation>
    </message>
    <message>
        <source>Corrientes</source>
        <translation>Streams</translation>
    </message>
    <message>
        <source>Avisos</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>Ninguno.</source>
        <translation>None.</translation>
    </message>
    <message>
        <source>Hidrogenación: entrada, H2 mín.</source>
        <translation>Hydrogenation: inlet, least H2</translation>
    </message>
    <message>
        <source>seco</source>
        <translation>dry</translation>
    </message>
    <message>
        <source>Enfriamiento, salida</source>
        <translation>Quench outlet</translation>
    </message>
    <message>
        <source>Amina: H2S tratado, CO2 absorbido</source>
        <translation>Amine: treated H2S, CO2 absorbed</translation>
    </message>
    <message>
        <source>Tambor de reflujo</source>
        <translation>Reflux drum</translation>
    </message>
</context>
<context>
    <name>tav::TrainWarnings</name>
    <message>
        <source>Advertencias del último cálculo</source>
        <translation>Warnings of the last calculation</translation>
    </message>
    <message>
        <source>Tren</source>
        <translation>Train</translation>
    </message>
    <message>
        <source>Sin advertencias.</source>
        <translation>No warnings.</translation>
    </message>
</context>
<context>
    <name>tav::TFlowFields</name>
    <message>
        <source>ninguno</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Con un total, los números de la alimentación son proporciones de ese caudal.</source>
        <translation>With a total, the feed’s numbers are proportions of that flow.</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>(el caso no da unidad: kmol/h)</source>
        <translation>(the case gives no unit: kmol/h)</translation>
    </message>
    <message>
        <source>El caudal total de la alimentación debe ser mayor que 0.</source>
        <translation>The feed’s total flow must be greater than 0.</translation>
    </message>
    <message>
        <source>SI (kmol/h, kW, t/d, °C, bar)</source>
        <translation>SI (kmol/h, kW, t/d, °C, bar)</translation>
    </message>
    <message>
        <source>US (lb-mol/h, MMBtu/h, LT/D, °F, psia)</source>
        <translation>US (lb-mol/h, MMBtu/h, LT/D, °F, psia)</translation>
    </message>
</context>
<context>
    <name>tav::TFurnaceDialog</name>
    <message>
        <source>Gas ácido (unidad del caso)</source>
        <translation>Acid gas (case unit)</translation>
    </message>
    <message>
        <source>Temperatura adiabática</source>
        <translation>Adiabatic temperature</translation>
    </message>
    <message>
        <source>Azufre alimentado</source>
        <translation>Sulfur fed</translation>
    </message>
    <message>
        <source>Aire al horno</source>
        <translation>Air to the furnace</translation>
    </message>
    <message>
        <source>Aire al horno (normal)</source>
        <translation>Air to the furnace (normal)</translation>
    </message>
    <message>
        <source>Oxidante por mol de alimentación</source>
        <translation>Oxidant per mol of feed</translation>
    </message>
    <message>
        <source>Conversión a azufre</source>
        <translation>Conversion to sulfur</translation>
    </message>
    <message>
        <source>Relación H2S/SO2</source>
        <translation>H2S/SO2 ratio</translation>
    </message>
    <message>
        <source>sin SO2</source>
        <translation>no SO2</translation>
    </message>
    <message>
        <source>Calor perdido</source>
        <translation>Heat lost</translation>
    </message>
    <message>
        <source>Horno adiabático</source>
        <translation>Adiabatic furnace</translation>
    </message>
    <message>
        <source>Añadir el oxidante que da la relación H2S/SO2</source>
        <translation>Add the oxidant that gives the H2S/SO2 ratio</translation>
    </message>
    <message>
        <source>Temperatura de entrada (°C):</source>
        <translation>Inlet temperature (°C):</translation>
    </message>
    <message>
        <source>Pérdida de calor (% del liberado):</source>
        <translation>Heat loss (% of the heat released):</translation>
    </message>
    <message>
        <source>Fracción de O2 del oxidante:</source>
        <translation>O2 fraction of the oxidant:</translation>
    </message>
    <message>
        <source>Relación H2S/SO2 buscada:</source>
        <translation>Target H2S/SO2 ratio:</translation>
    </message>
    <message>
        <source>Caudal en:</source>
        <translation>Flow in:</translation>
    </message>
    <message>
        <source>Unidades:</source>
        <translation>Units:</translation>
    </message>
    <message>
        <source>&amp;Calcular</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>&amp;Usar esta temperatura</source>
        <translation>&amp;Use this temperature</translation>
    </message>
    <message>
        <source>C&amp;errar</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Temperatura adiabática del gas en equilibrio de la alimentación del editor, a la presión de la ventana principal.</source>
        <translation>Adiabatic temperature of the equilibrium gas of the editor’s feed, at the main window’s pressure.</translation>
    </message>
    <message>
        <source>Temperatura de entrada</source>
        <translation>Inlet temperature</translation>
    </message>
    <message>
        <source>Pérdida de calor</source>
        <translation>Heat loss</translation>
    </message>
    <message>
        <source>Fracción de O2 del oxidante</source>
        <translation>O2 fraction of the oxidant</translation>
    </message>
    <message>
        <source>Relación H2S/SO2 buscada</source>
        <translation>Target H2S/SO2 ratio</translation>
    </message>
    <message>
        <source>La temperatura de entrada debe estar entre -73.15 y 2226.85 °C.</source>
        <translation>The inlet temperature must be from -73.15 to 2226.85 °C.</translation>
    </message>
    <message>
        <source>La pérdida de calor debe estar entre 0 y 100 % del calor liberado (sin llegar a 100).</source>
        <translation>The heat loss must be from 0 to 100 % of the heat released (below 100).</translation>
    </message>
    <message>
        <source>La fracción de O2 del oxidante debe estar entre 0.21 (aire) y 1 (oxígeno puro).</source>
        <translation>The O2 fraction of the oxidant must be from 0.21 (air) to 1 (pure oxygen).</translation>
    </message>
    <message>
        <source>La relación H2S/SO2 buscada debe ser mayor que 0.</source>
        <translation>The target H2S/SO2 ratio must be greater than 0.</translation>
    </message>
    <message>
        <source>Presión de la ventana principal</source>
        <translation>Main window’s pressure</translation>
    </message>
    <message>
        <source>No se encontró la temperatura adiabática.</source>
        <translation>The adiabatic temperature was not found.</translation>
    </message>
    <message>
        <source>Gas del horno</source>
        <translation>Furnace gas</translation>
    </message>
</context>
</TS>
