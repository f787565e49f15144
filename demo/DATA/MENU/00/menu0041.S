<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Famille injection du test global -->
<arbdiag numfich=menu0041>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=991012>
</phrase>
</par>
</debut>
<lien poslig=2 poscol=1 numfich=menu0003>
</lien>
</cel>
